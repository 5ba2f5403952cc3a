#include "Extended.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Errors.h"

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

double RoundToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !IsInf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return rounded;
}

Extended NearestInteger(Extended value)
{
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
