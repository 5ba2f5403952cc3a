#include "numeric/Extended.h"

#include <cstdint>
#include <cstring>

namespace vantrel {
namespace {

// The decimal conversions are worked out once, exactly, in integer
// arithmetic (SoftExtended.h), and shared by both kinds of Extended: no C
// library conversion is trusted with the 80-bit format, and every platform
// gets the same digits.
Extended FromSoftExtended(SoftExtended value)
{
#if VANTREL_NATIVE_EXTENDED
    // Both are the x87 encoding: 64 significand bits, then 16 of sign and
    // exponent.
    long double native = 0;
    const std::uint64_t significand = value.significandBits();
    const std::uint16_t signExponent = value.signExponentBits();
    std::memcpy(&native, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&native) + sizeof significand, &signExponent, sizeof signExponent);
    return native;
#else
    return value;
#endif
}

}  // namespace

#if VANTREL_X87_CONTROL_WORD
void ExtendedPrecisionScope::Enter() noexcept
{
    const std::uint16_t engineWord = static_cast<std::uint16_t>((callerWord_ & ~kEngineFields) | kEngineSettings);
    __asm__ volatile("fldcw %0" : : "m"(engineWord) : "memory");
}

void ExtendedPrecisionScope::Leave() noexcept
{
    // A flag raised here under a mask that the caller does not have would
    // trap at the caller's next x87 instruction. The engine has dealt with
    // it, so it goes, and with it the summary and busy bits; the caller's
    // own flags stay. Only the status word in memory can be changed bit by
    // bit, so that costs a store and load of the whole environment.
    constexpr std::uint16_t kExceptionFlags = 0x003F;
    constexpr std::uint16_t kSummaryAndBusy = 0x8080;
    std::uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    if ((status & ~callerWord_ & kExceptionFlags) == 0) {
        __asm__ volatile("fldcw %0" : : "m"(callerWord_) : "memory");
        return;
    }
    // The layout fnstenv stores outside 16-bit mode. The x87 stack is empty
    // here, between calls, so loading it back changes nothing but the two
    // words set below.
    struct Environment {
        std::uint16_t control, unused0;
        std::uint16_t status, unused1;
        std::uint32_t rest[5];
    } environment;
    __asm__ volatile("fnstenv %0" : "=m"(environment) : : "memory");
    const auto trapping = static_cast<std::uint16_t>(environment.status & ~callerWord_ & kExceptionFlags);
    environment.status = static_cast<std::uint16_t>(environment.status & ~(trapping | kSummaryAndBusy));
    environment.control = callerWord_;
    __asm__ volatile("fldenv %0" : : "m"(environment) : "memory");
}
#endif

Extended NearestInteger(Extended value)
{
    ExtendedPrecisionScope::ExpectHeld();
    // From 2^63 up the format holds no fraction. Below it, a sum with 2^63
    // keeps none either, so the format's own rounding, to nearest with ties
    // to even, does the work.
    const Extended whole = Extended(std::uint64_t{1} << 63);
    const Extended magnitude = Abs(value);
    if (!(magnitude < whole))
        return value;
    const Extended rounded = (magnitude + whole) - whole;
    return SignBit(value) ? -rounded : rounded;
}

std::optional<Extended> ExtendedFromDecimal(bool negative, std::string_view digits, long long exponent)
{
    const std::optional<SoftExtended> value = SoftExtendedFromDecimal(negative, digits, exponent);
    if (!value)
        return std::nullopt;
    return FromSoftExtended(*value);
}

Decimal18 ToDecimal18(Extended value)
{
    return SoftExtendedToDecimal18(SoftExtended(value));
}

}  // namespace vantrel
