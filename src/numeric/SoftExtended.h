#pragma once

// The 80-bit extended format in software, for compilers whose long double is
// something else (a 64-bit double, or a 128-bit quad). It behaves bit for bit
// like the x87 unit with its exceptions masked and its precision control at
// 64 bits: a sign, a 15-bit biased exponent and a 64-bit significand with an
// explicit integer bit; denormals, infinities and NaNs; round to nearest with
// ties to even in every operation. An invalid operation gives the negative
// quiet "indefinite" NaN, a NaN operand propagates as the x87 unit chooses it,
// and the encodings the unit rejects (an exponent without its integer bit)
// count as invalid operands.

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "numeric/Decimal18.h"

namespace vantrel {

class SoftExtended {
public:
    static constexpr int kExponentBias = 16383;
    static constexpr std::uint16_t kExponentMask = 0x7FFF;
    static constexpr std::uint16_t kSignMask = 0x8000;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

    constexpr SoftExtended() = default;

    // Every integer up to 64 bits is exact.
    template <typename Integer>
        requires std::is_integral_v<Integer>
    constexpr SoftExtended(Integer value)  // NOLINT: converts like long double
    {
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<Integer>) {
            if (value < 0) {
                magnitude = std::uint64_t{0} - magnitude;
                signExponent_ = kSignMask;
            }
        }
        if (magnitude == 0)
            return;
        const int shift = std::countl_zero(magnitude);
        significand_ = magnitude << shift;
        signExponent_ |= static_cast<std::uint16_t>(kExponentBias + 63 - shift);
    }

    // Exact, as loading a double onto the x87 stack; a signalling NaN is
    // quieted on the way.
    constexpr SoftExtended(double value)  // NOLINT: converts like long double
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint16_t sign = (bits >> 63) != 0 ? kSignMask : 0;
        if (exponent == 0x7FF) {
            significand_ = kIntegerBit | (fraction << 11);
            if (fraction != 0)
                significand_ |= kQuietBit;
            signExponent_ = sign | kExponentMask;
        } else if (exponent == 0) {
            signExponent_ = sign;
            if (fraction != 0) {
                const int shift = std::countl_zero(fraction);
                significand_ = fraction << shift;
                signExponent_ |= static_cast<std::uint16_t>(kExponentBias - 1023 + 1 - (shift - 11));
            }
        } else {
            significand_ = kIntegerBit | (fraction << 11);
            signExponent_ = sign | static_cast<std::uint16_t>(exponent - 1023 + kExponentBias);
        }
    }

    // From the compiler's long double, exactly: a bit copy where it is the
    // x87 format, through double where it is double, and not at all where it
    // is wider, since that would round silently.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
    SoftExtended(long double value)  // NOLINT: converts like long double
    {
        std::memcpy(&significand_, &value, sizeof significand_);
        std::memcpy(&signExponent_, reinterpret_cast<const unsigned char*>(&value) + sizeof significand_,
                    sizeof signExponent_);
    }
#elif LDBL_MANT_DIG == 53
    constexpr SoftExtended(long double value) : SoftExtended(static_cast<double>(value)) {}  // NOLINT
#else
    SoftExtended(long double value) = delete;
#endif

    // The raw encoding: bits 79..64 and 63..0 of the 80-bit value.
    static constexpr SoftExtended fromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        SoftExtended result;
        result.signExponent_ = signExponent;
        result.significand_ = significand;
        return result;
    }
    constexpr std::uint16_t signExponentBits() const { return signExponent_; }
    constexpr std::uint64_t significandBits() const { return significand_; }

    // Rounds to the nearest double; too large a value becomes an infinity, as
    // the hardware store does. The engine's RoundToDouble is the checked form.
    explicit operator double() const;

    friend SoftExtended operator+(SoftExtended left, SoftExtended right);
    friend SoftExtended operator-(SoftExtended left, SoftExtended right);
    friend SoftExtended operator*(SoftExtended left, SoftExtended right);
    friend SoftExtended operator/(SoftExtended left, SoftExtended right);
    friend constexpr SoftExtended operator-(SoftExtended value)
    {
        return fromBits(value.signExponent_ ^ kSignMask, value.significand_);
    }
    friend constexpr SoftExtended operator+(SoftExtended value) { return value; }

    SoftExtended& operator+=(SoftExtended other) { return *this = *this + other; }
    SoftExtended& operator-=(SoftExtended other) { return *this = *this - other; }
    SoftExtended& operator*=(SoftExtended other) { return *this = *this * other; }
    SoftExtended& operator/=(SoftExtended other) { return *this = *this / other; }

    // A NaN (or a rejected encoding) is unordered: only != holds.
    friend bool operator==(SoftExtended left, SoftExtended right);
    friend bool operator!=(SoftExtended left, SoftExtended right) { return !(left == right); }
    friend bool operator<(SoftExtended left, SoftExtended right);
    friend bool operator>(SoftExtended left, SoftExtended right) { return right < left; }
    friend bool operator<=(SoftExtended left, SoftExtended right);
    friend bool operator>=(SoftExtended left, SoftExtended right) { return right <= left; }

private:
    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

constexpr SoftExtended Abs(SoftExtended value)
{
    return SoftExtended::fromBits(value.signExponentBits() & SoftExtended::kExponentMask, value.significandBits());
}
constexpr bool SignBit(SoftExtended value)
{
    return (value.signExponentBits() & SoftExtended::kSignMask) != 0;
}
// Rejected encodings count as NaN here, since every operation treats them so.
bool IsNaN(SoftExtended value);
bool IsInf(SoftExtended value);
bool IsFinite(SoftExtended value);

// (negative ? -1 : 1) x digits x 10^exponent, correctly rounded; nothing when
// it rounds beyond the largest finite value.
std::optional<SoftExtended> SoftExtendedFromDecimal(bool negative, std::string_view digits, long long exponent);

// A finite value to 18 significant digits, correctly rounded, ties to even.
Decimal18 SoftExtendedToDecimal18(SoftExtended value);

}  // namespace vantrel

// The format's limits, as std::numeric_limits<long double> gives them for x87.
template <>
class std::numeric_limits<vantrel::SoftExtended> {
    using T = vantrel::SoftExtended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr float_denorm_style has_denorm = denorm_present;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr float_round_style round_style = round_to_nearest;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;

    static constexpr T min() noexcept { return T::fromBits(0x0001, T::kIntegerBit); }
    static constexpr T max() noexcept { return T::fromBits(0x7FFE, ~std::uint64_t{0}); }
    static constexpr T lowest() noexcept { return T::fromBits(0xFFFE, ~std::uint64_t{0}); }
    static constexpr T epsilon() noexcept { return T::fromBits(0x3FFF - 63, T::kIntegerBit); }
    static constexpr T round_error() noexcept { return T::fromBits(0x3FFE, T::kIntegerBit); }
    static constexpr T infinity() noexcept { return T::fromBits(0x7FFF, T::kIntegerBit); }
    static constexpr T quiet_NaN() noexcept { return T::fromBits(0x7FFF, T::kIntegerBit | T::kQuietBit); }
    static constexpr T signaling_NaN() noexcept { return T::fromBits(0x7FFF, T::kIntegerBit | (T::kQuietBit >> 1)); }
    static constexpr T denorm_min() noexcept { return T::fromBits(0x0000, 1); }
};
