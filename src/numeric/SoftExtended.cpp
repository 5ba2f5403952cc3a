#include "numeric/SoftExtended.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "numeric/BigUnsigned.h"

namespace vantrel {
namespace {

using U64 = std::uint64_t;

constexpr int kBias = SoftExtended::kExponentBias;
constexpr int kMaxBiased = SoftExtended::kExponentMask;
constexpr U64 kIntegerBit = SoftExtended::kIntegerBit;
constexpr U64 kQuietBit = SoftExtended::kQuietBit;

// The quiet NaN that the x87 unit returns for an invalid operation.
constexpr SoftExtended kIndefinite = SoftExtended::fromBits(0xFFFF, kIntegerBit | kQuietBit);

enum class Kind { Zero, Finite, Infinity, NaN, Rejected };

// A value taken apart. For Finite: value = significand x 2^(exponent - bias - 63)
// with the significand's top bit set; denormals get an exponent below 1.
struct Parts {
    Kind kind;
    bool negative;
    int exponent;
    U64 significand;
};

// Inline: the first step of every operation.
inline Parts Unpack(SoftExtended value)
{
    const int biased = value.signExponentBits() & SoftExtended::kExponentMask;
    const bool negative = SignBit(value);
    const U64 significand = value.significandBits();
    if (biased == kMaxBiased) {
        if ((significand & kIntegerBit) == 0)
            return {Kind::Rejected, negative, 0, 0};
        return {significand == kIntegerBit ? Kind::Infinity : Kind::NaN, negative, biased, significand};
    }
    if (biased == 0) {
        if (significand == 0)
            return {Kind::Zero, negative, 0, 0};
        // A denormal, or a pseudo-denormal with the integer bit set: both
        // scale as exponent 1.
        const int shift = std::countl_zero(significand);
        return {Kind::Finite, negative, 1 - shift, significand << shift};
    }
    if ((significand & kIntegerBit) == 0)
        return {Kind::Rejected, negative, 0, 0};
    return {Kind::Finite, negative, biased, significand};
}

constexpr std::uint16_t SignField(bool negative)
{
    return negative ? SoftExtended::kSignMask : 0;
}

SoftExtended Infinity(bool negative)
{
    return SoftExtended::fromBits(SignField(negative) | SoftExtended::kExponentMask, kIntegerBit);
}

SoftExtended Zero(bool negative)
{
    return SoftExtended::fromBits(SignField(negative), 0);
}

SoftExtended Quieted(SoftExtended nan)
{
    return SoftExtended::fromBits(nan.signExponentBits(), nan.significandBits() | kQuietBit);
}

// The x87 choice among NaN operands: a quiet one before a signalling one,
// then the larger significand, then the positive one; the result is quiet.
SoftExtended PropagateNaN(SoftExtended left, const Parts& leftParts, SoftExtended right, const Parts& rightParts)
{
    if (leftParts.kind != Kind::NaN)
        return Quieted(right);
    if (rightParts.kind != Kind::NaN)
        return Quieted(left);
    const bool leftQuiet = (leftParts.significand & kQuietBit) != 0;
    const bool rightQuiet = (rightParts.significand & kQuietBit) != 0;
    if (leftQuiet != rightQuiet)
        return leftQuiet ? left : right;
    if (leftParts.significand != rightParts.significand)
        return Quieted(leftParts.significand > rightParts.significand ? left : right);
    return Quieted(leftParts.negative ? right : left);
}

// Shifts the 128-bit {high, low} right, folding every bit shifted out into
// the lowest bit so that rounding still sees that something was there.
void ShiftRightSticky(U64& high, U64& low, int count)
{
    if (count <= 0)
        return;
    if (count < 64) {
        const bool sticky = (low << (64 - count)) != 0;
        low = (low >> count) | (high << (64 - count));
        high >>= count;
        low |= sticky ? 1 : 0;
    } else if (count < 128) {
        const int rest = count - 64;
        const bool sticky = low != 0 || (rest != 0 && (high << (64 - rest)) != 0);
        low = (rest == 0 ? high : high >> rest) | (sticky ? 1 : 0);
        high = 0;
    } else {
        low = (high | low) != 0 ? 1 : 0;
        high = 0;
    }
}

void ShiftLeft128(U64& high, U64& low, int count)
{
    if (count <= 0)
        return;
    if (count >= 64) {
        high = low << (count - 64);
        low = 0;
    } else {
        high = (high << count) | (low >> (64 - count));
        low <<= count;
    }
}

int CountLeadingZeros128(U64 high, U64 low)
{
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
}

// Rounds the exact value (high + low / 2^64) x 2^(exponent - bias - 63) to
// nearest, ties to even, into the format. `high` has its top bit set; the
// lowest bit of `low` may stand for everything below it.
SoftExtended Round(bool negative, int exponent, U64 high, U64 low)
{
    const std::uint16_t sign = SignField(negative);
    if (exponent < 1) {
        // Below the normal range the significand loses bits instead.
        ShiftRightSticky(high, low, 1 - exponent);
        exponent = 0;
    }
    const bool roundBit = (low >> 63) != 0;
    const bool belowRound = (low << 1) != 0;
    if (roundBit && (belowRound || (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            high = kIntegerBit;
            ++exponent;
        }
    }
    if (exponent == 0) {
        // A denormal that rounded up to the integer bit is the smallest normal.
        return SoftExtended::fromBits(sign | ((high & kIntegerBit) != 0 ? 1 : 0), high);
    }
    if (exponent >= kMaxBiased)
        return Infinity(negative);
    return SoftExtended::fromBits(sign | static_cast<std::uint16_t>(exponent), high);
}

SoftExtended Repack(const Parts& parts)
{
    return Round(parts.negative, parts.exponent, parts.significand, 0);
}

void Multiply64(U64 left, U64 right, U64& high, U64& low)
{
    const U64 left0 = left & 0xFFFFFFFF, left1 = left >> 32;
    const U64 right0 = right & 0xFFFFFFFF, right1 = right >> 32;
    const U64 p00 = left0 * right0, p01 = left0 * right1, p10 = left1 * right0, p11 = left1 * right1;
    const U64 middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    low = (middle << 32) | (p00 & 0xFFFFFFFF);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// What every operation of two operands decides first: whether either is a
// rejected encoding or a NaN, and then the result.
bool EitherIsNaN(const Parts& a, const Parts& b)
{
    return a.kind == Kind::Rejected || b.kind == Kind::Rejected || a.kind == Kind::NaN || b.kind == Kind::NaN;
}

SoftExtended NaNResult(SoftExtended left, const Parts& a, SoftExtended right, const Parts& b)
{
    if (a.kind == Kind::Rejected || b.kind == Kind::Rejected)
        return kIndefinite;
    return PropagateNaN(left, a, right, b);
}

SoftExtended Add(SoftExtended left, SoftExtended right, bool negateRight)
{
    Parts a = Unpack(left);
    Parts b = Unpack(right);
    if (EitherIsNaN(a, b))
        return NaNResult(left, a, right, b);
    b.negative = b.negative != negateRight;
    if (a.kind == Kind::Infinity) {
        if (b.kind == Kind::Infinity && a.negative != b.negative)
            return kIndefinite;
        return Infinity(a.negative);
    }
    if (b.kind == Kind::Infinity)
        return Infinity(b.negative);
    if (a.kind == Kind::Zero && b.kind == Kind::Zero)
        return Zero(a.negative && b.negative);
    if (a.kind == Kind::Zero)
        return Repack(b);
    if (b.kind == Kind::Zero)
        return Repack(a);

    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand))
        std::swap(a, b);
    U64 high = a.significand, low = 0;
    U64 otherHigh = b.significand, otherLow = 0;
    const long long distance = static_cast<long long>(a.exponent) - b.exponent;
    ShiftRightSticky(otherHigh, otherLow, static_cast<int>(std::min<long long>(distance, 200)));
    int exponent = a.exponent;
    if (a.negative == b.negative) {
        const U64 sumLow = low + otherLow;
        const U64 carryIntoHigh = sumLow < low ? 1 : 0;
        const U64 sumHigh = high + otherHigh + carryIntoHigh;
        const bool carryOut = sumHigh < high || (carryIntoHigh != 0 && sumHigh == high);
        high = sumHigh;
        low = sumLow;
        if (carryOut) {
            ShiftRightSticky(high, low, 1);
            high |= kIntegerBit;
            ++exponent;
        }
    } else {
        const U64 borrow = low < otherLow ? 1 : 0;
        low -= otherLow;
        high = high - otherHigh - borrow;
        if (high == 0 && low == 0)
            return Zero(false);
        const int shift = CountLeadingZeros128(high, low);
        ShiftLeft128(high, low, shift);
        exponent -= shift;
    }
    return Round(a.negative, exponent, high, low);
}

}  // namespace

SoftExtended operator+(SoftExtended left, SoftExtended right)
{
    return Add(left, right, false);
}

SoftExtended operator-(SoftExtended left, SoftExtended right)
{
    return Add(left, right, true);
}

SoftExtended operator*(SoftExtended left, SoftExtended right)
{
    const Parts a = Unpack(left);
    const Parts b = Unpack(right);
    if (EitherIsNaN(a, b))
        return NaNResult(left, a, right, b);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
        if (a.kind == Kind::Zero || b.kind == Kind::Zero)
            return kIndefinite;
        return Infinity(negative);
    }
    if (a.kind == Kind::Zero || b.kind == Kind::Zero)
        return Zero(negative);
    U64 high = 0, low = 0;
    Multiply64(a.significand, b.significand, high, low);
    int exponent = a.exponent + b.exponent - kBias + 1;
    if ((high & kIntegerBit) == 0) {
        ShiftLeft128(high, low, 1);
        --exponent;
    }
    return Round(negative, exponent, high, low);
}

SoftExtended operator/(SoftExtended left, SoftExtended right)
{
    const Parts a = Unpack(left);
    const Parts b = Unpack(right);
    if (EitherIsNaN(a, b))
        return NaNResult(left, a, right, b);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::Infinity)
        return b.kind == Kind::Infinity ? kIndefinite : Infinity(negative);
    if (b.kind == Kind::Infinity)
        return Zero(negative);
    if (b.kind == Kind::Zero)
        return a.kind == Kind::Zero ? kIndefinite : Infinity(negative);
    if (a.kind == Kind::Zero)
        return Zero(negative);

    // Restoring division to 66 quotient bits: 64 for the result, one to
    // round on, and one more so that the remainder alone decides the rest.
    int exponent = a.exponent - b.exponent + kBias;
    U64 remainder = a.significand;
    bool remainderTop = false;  // bit 64 of the remainder
    if (a.significand < b.significand) {
        remainderTop = (remainder & kIntegerBit) != 0;
        remainder <<= 1;
        --exponent;
    }
    U64 quotientHigh = 0, quotientLow = 0;  // 66 bits, top bit at 65
    for (int step = 0; step < 66; ++step) {
        const bool fits = remainderTop || remainder >= b.significand;
        if (fits)
            remainder -= b.significand;
        quotientHigh = (quotientHigh << 1) | (quotientLow >> 63);
        quotientLow = (quotientLow << 1) | (fits ? 1 : 0);
        remainderTop = (remainder & kIntegerBit) != 0;
        remainder <<= 1;
    }
    const bool sticky = remainderTop || remainder != 0;
    const U64 high = (quotientHigh << 62) | (quotientLow >> 2);
    const U64 low = (quotientLow << 62) | (sticky ? 1 : 0);
    return Round(negative, exponent, high, low);
}

namespace {

// Magnitude order of two finite or zero parts: -1, 0 or 1.
int CompareMagnitude(const Parts& a, const Parts& b)
{
    const bool aZero = a.kind == Kind::Zero, bZero = b.kind == Kind::Zero;
    if (aZero || bZero)
        return aZero && bZero ? 0 : (aZero ? -1 : 1);
    if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
        if (a.kind == b.kind)
            return 0;
        return a.kind == Kind::Infinity ? 1 : -1;
    }
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent ? -1 : 1;
    if (a.significand != b.significand)
        return a.significand < b.significand ? -1 : 1;
    return 0;
}

bool Unordered(const Parts& a, const Parts& b)
{
    return a.kind == Kind::NaN || a.kind == Kind::Rejected || b.kind == Kind::NaN || b.kind == Kind::Rejected;
}

// -1, 0 or 1 for two ordered values; zeros of either sign are equal.
int CompareOrdered(const Parts& a, const Parts& b)
{
    const bool aNegative = a.negative && a.kind != Kind::Zero;
    const bool bNegative = b.negative && b.kind != Kind::Zero;
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    const int magnitude = CompareMagnitude(a, b);
    return aNegative ? -magnitude : magnitude;
}

}  // namespace

bool operator==(SoftExtended left, SoftExtended right)
{
    const Parts a = Unpack(left), b = Unpack(right);
    return !Unordered(a, b) && CompareOrdered(a, b) == 0;
}

bool operator<(SoftExtended left, SoftExtended right)
{
    const Parts a = Unpack(left), b = Unpack(right);
    return !Unordered(a, b) && CompareOrdered(a, b) < 0;
}

bool operator<=(SoftExtended left, SoftExtended right)
{
    const Parts a = Unpack(left), b = Unpack(right);
    return !Unordered(a, b) && CompareOrdered(a, b) <= 0;
}

bool IsNaN(SoftExtended value)
{
    const Kind kind = Unpack(value).kind;
    return kind == Kind::NaN || kind == Kind::Rejected;
}

bool IsInf(SoftExtended value)
{
    return Unpack(value).kind == Kind::Infinity;
}

bool IsFinite(SoftExtended value)
{
    const Kind kind = Unpack(value).kind;
    return kind == Kind::Zero || kind == Kind::Finite;
}

SoftExtended::operator double() const
{
    constexpr U64 kDoubleSign = U64{1} << 63;
    constexpr U64 kDoubleExponentAllOnes = U64{0x7FF} << 52;
    constexpr U64 kDoubleFraction = (U64{1} << 52) - 1;
    constexpr U64 kDoubleQuiet = U64{1} << 51;
    const Parts parts = Unpack(*this);
    const U64 sign = parts.negative ? kDoubleSign : 0;
    U64 bits = 0;
    switch (parts.kind) {
    case Kind::Rejected: bits = kDoubleSign | kDoubleExponentAllOnes | kDoubleQuiet; break;
    case Kind::NaN:
        bits = sign | kDoubleExponentAllOnes | kDoubleQuiet | ((parts.significand >> 11) & kDoubleFraction);
        break;
    case Kind::Infinity: bits = sign | kDoubleExponentAllOnes; break;
    case Kind::Zero: bits = sign; break;
    case Kind::Finite: {
        // value = significand x 2^(power - 63); a double keeps 53 bits, fewer
        // below its normal range.
        const int power = parts.exponent - kBias;
        const int dropped = 11 + std::max(0, -1022 - power);
        if (dropped > 64) {
            bits = sign;
            break;
        }
        U64 kept = dropped == 64 ? 0 : parts.significand >> dropped;
        const U64 rest = dropped == 64 ? parts.significand : parts.significand & ((U64{1} << dropped) - 1);
        const U64 half = U64{1} << (dropped - 1);
        if (rest > half || (rest == half && (kept & 1) != 0))
            ++kept;
        if (power < -1022) {
            bits = sign | kept;  // a carry into bit 52 is the smallest normal
            break;
        }
        int biased = power + 1023;
        if (kept == (U64{1} << 53)) {
            kept >>= 1;
            ++biased;
        }
        bits = biased >= 0x7FF ? sign | kDoubleExponentAllOnes
                               : sign | (static_cast<U64>(biased) << 52) | (kept & kDoubleFraction);
        break;
    }
    }
    return std::bit_cast<double>(bits);
}

namespace {

// Beyond this many significant digits a text cannot tell two neighbouring
// results apart any more: every value the format can hold, and every point
// halfway between two of them, has fewer. The digits past it count only as
// "something more".
constexpr std::size_t kDecisiveDigits = 11600;

// The largest power of ten below the largest finite value is 10^4932, and
// half the smallest denormal is above 10^-4951.
constexpr long long kLargestDecimalPower = 4932;
constexpr long long kSmallestDecimalPower = -4951;

}  // namespace

std::optional<SoftExtended> SoftExtendedFromDecimal(bool negative, std::string_view digits, long long exponent)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return Zero(negative);
    digits.remove_prefix(first);
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits.remove_suffix(digits.size() - 1 - last);

    // The value lies in [10^power, 10^(power + 1)).
    const long long power = exponent + static_cast<long long>(digits.size()) - 1;
    if (power > kLargestDecimalPower)
        return std::nullopt;
    if (power < kSmallestDecimalPower)
        return Zero(negative);

    BigUnsigned numerator;
    if (digits.size() > kDecisiveDigits) {
        // The dropped digits are not all zero (trailing zeros are gone), so a
        // final 1 stands for them.
        std::string kept(digits.substr(0, kDecisiveDigits));
        kept += '1';
        exponent += static_cast<long long>(digits.size() - kDecisiveDigits) - 1;
        numerator = BigUnsigned::fromDecimalDigits(kept);
    } else {
        numerator = BigUnsigned::fromDecimalDigits(digits);
    }
    BigUnsigned denominator(1);
    if (exponent >= 0)
        numerator.multiplyByPowerOfTen(static_cast<std::size_t>(exponent));
    else
        denominator.multiplyByPowerOfTen(static_cast<std::size_t>(-exponent));

    // Scale so that the quotient has 66 or 67 bits: value = quotient x 2^-scale.
    const long long scale = 66 + static_cast<long long>(denominator.bitLength())
                            - static_cast<long long>(numerator.bitLength());
    if (scale >= 0)
        numerator.shiftLeft(static_cast<std::size_t>(scale));
    else
        denominator.shiftLeft(static_cast<std::size_t>(-scale));
    const BigUnsigned::Quotient quotient = numerator.divideWithSmallQuotient(denominator);
    const bool sticky = !numerator.isZero();

    U64 high = quotient.high, low = quotient.low;
    const int length = 128 - CountLeadingZeros128(high, low);
    ShiftLeft128(high, low, 128 - length);
    low |= sticky ? 1 : 0;
    const long long biased = length - 1 - scale + kBias;
    const SoftExtended result = Round(negative, static_cast<int>(biased), high, low);
    if (IsInf(result))
        return std::nullopt;
    return result;
}

Decimal18 SoftExtendedToDecimal18(SoftExtended value)
{
    Decimal18 result;
    result.negative = SignBit(value);
    result.digits.fill('0');
    const Parts parts = Unpack(value);
    if (parts.kind != Kind::Finite)
        return result;

    constexpr U64 kLowest18Digits = 100000000000000000ULL;   // 10^17
    constexpr U64 kBeyond18Digits = 1000000000000000000ULL;  // 10^18
    // value = significand x 2^binaryPower, and 10^decimalPower <= value
    // roughly, from log10(2) ~ 78913 / 2^18 (the shift rounds down); off by
    // one at most, which the loop corrects.
    const int binaryPower = parts.exponent - kBias - 63;
    int decimalPower = static_cast<int>((static_cast<long long>(binaryPower + 63) * 78913) >> 18);
    for (;;) {
        // digits = value x 10^(17 - decimalPower), rounded to nearest, ties to even.
        BigUnsigned numerator(parts.significand);
        BigUnsigned denominator(1);
        if (binaryPower >= 0)
            numerator.shiftLeft(static_cast<std::size_t>(binaryPower));
        else
            denominator.shiftLeft(static_cast<std::size_t>(-binaryPower));
        const int decimalScale = 17 - decimalPower;
        if (decimalScale >= 0)
            numerator.multiplyByPowerOfTen(static_cast<std::size_t>(decimalScale));
        else
            denominator.multiplyByPowerOfTen(static_cast<std::size_t>(-decimalScale));
        const BigUnsigned::Quotient quotient = numerator.divideWithSmallQuotient(denominator);
        if (quotient.high != 0 || quotient.low >= kBeyond18Digits) {
            ++decimalPower;
            continue;
        }
        U64 digits = quotient.low;
        numerator.shiftLeft(1);  // twice the remainder, against the divisor
        const int half = Compare(numerator, denominator);
        if (half > 0 || (half == 0 && (digits & 1) != 0))
            ++digits;
        if (digits < kLowest18Digits) {
            --decimalPower;
            continue;
        }
        if (digits == kBeyond18Digits) {
            ++decimalPower;
            continue;
        }
        for (int i = 17; i >= 0; --i) {
            result.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        result.exponent = decimalPower;
        return result;
    }
}

}  // namespace vantrel
