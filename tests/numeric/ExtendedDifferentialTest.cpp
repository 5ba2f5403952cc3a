// SoftExtended against the x87 long double, bit for bit: millions of operand
// pairs from a fixed seed through every operation the engine uses, and the
// two decimal conversions against glibc's strtold and printf.

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "numeric/SoftExtended.h"

// The arithmetic and the conversions to and from binary types are compared
// with the x87 unit wherever long double is its format and g++'s built-ins
// reach it.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && defined(__x86_64__) && defined(__GNUC__)
#define HAVE_X87_LONG_DOUBLE 1
#else
#define HAVE_X87_LONG_DOUBLE 0
#endif

// The decimal conversions are compared with glibc's strtold and printf, which
// convert that format correctly rounded, on texts made exact by its printing
// of the quad type; other C libraries (MinGW's among them) are not trusted to.
#if HAVE_X87_LONG_DOUBLE && defined(__GLIBC__) && defined(__SIZEOF_FLOAT128__)
#define HAVE_GLIBC_DECIMAL_CONVERSIONS 1
#else
#define HAVE_GLIBC_DECIMAL_CONVERSIONS 0
#endif

namespace vantrel {
namespace {

#if HAVE_X87_LONG_DOUBLE

// Fixed, so every run draws the same operands and a mismatch can be replayed; each test below
// seeds with its own offset from it, so their streams differ.
constexpr std::uint64_t kSeed = 0x5EED'80B1'7E57'0001;
constexpr int kPairsPerOperation = 1'500'000;
// Only the first eight mismatches of an operation are printed in full; every later one is still
// counted.
constexpr int kReportedMismatches = 8;

// The ten meaningful bytes of an x87 extended value: sign bit and 15-bit exponent in one word,
// then a 64-bit significand with an explicit integer bit. The defaulted equality compares just
// these two fields, so padding never counts.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

// On x86-64 the significand occupies bytes 0 to 7 and the sign and exponent bytes 8 and 9; the
// padding bytes after them are never read.
Bits BitsOf(long double value)
{
    Bits bits{};
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return bits;
}

Bits BitsOf(SoftExtended value)
{
    // Takes the same two fields through the engine's accessors, so both sides yield one comparable
    // form.
    return {value.signExponentBits(), value.significandBits()};
}

long double Native(Bits bits)
{
    // Zeroed first so the padding bytes past byte 9 are defined.
    long double value = 0;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.signExponent, 2);
    return value;
}

SoftExtended Soft(Bits bits)
{
    // The same two fields go to fromBits unchanged, so both sides start from one encoding,
    // rejected ones included.
    return SoftExtended::fromBits(bits.signExponent, bits.significand);
}

std::string Hex(Bits bits)
{
    // "ssss:" plus sixteen hex digits and the terminator need 22 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits.signExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

// The operands: whole-range bit patterns, rejected encodings now and then,
// special values, currency-like prices, values next to powers of two and
// next to the ends of the double range, and close neighbours for cancellation.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    Bits Next()
    {
        // Nine cases: whole-range patterns and moderate values each take two of them (2/9 of
        // draws), the other kinds one each.
        switch (Below(9)) {
        case 0: return AnyEncoding();
        case 1: return WholeRange();
        case 2: return WholeRange();
        case 3: return Special();
        case 4: return CurrencyLike();
        case 5: return NearPowerOfTwo();
        case 6: return NearDoubleRangeEnd();
        case 7: return Moderate();
        default: return Moderate();
        }
    }

    // A second operand: often related to the first, so that sums cancel,
    // quotients land near 1 and ties come up.
    Bits Partner(Bits first)
    {
        // Cases 0 to 2 derive the partner from the first operand; cases 3 to 5 draw an unrelated
        // one, so about half of all pairs are independent.
        switch (Below(6)) {
        case 0: return Neighbour(first, false);
        case 1: return Neighbour(first, true);
        case 2: {
            // A close neighbour, sign kept or flipped at random, moved to another binade when the
            // checks below allow.
            Bits shifted = Neighbour(first, Below(2) == 0);
            const int exponent = first.signExponent & 0x7FFF;
            // Below(140) - 70 spans -70 to 69; for example exponent 0x3FFF with delta -70 becomes
            // 0x3FB9.
            const int delta = static_cast<int>(Below(140)) - 70;
            // The shift applies only when both the old and the new exponent lie within 1 to
            // 0x7FFE, so zeros, denormals, infinities and NaNs keep their exponent.
            if (exponent > 0 && exponent < 0x7FFF && exponent + delta > 0 && exponent + delta < 0x7FFF)
                shifted.signExponent = static_cast<std::uint16_t>((shifted.signExponent & 0x8000) | (exponent + delta));
            return shifted;
        }
        default: return Next();
        }
    }

    std::uint64_t Word() { return random_(); }
    // Reduces a raw draw modulo bound, so bound must be nonzero; the slight bias toward small
    // results is harmless here.
    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }

private:
    // Any 80-bit pattern, including ones whose integer bit disagrees with the exponent.
    Bits AnyEncoding() { return {static_cast<std::uint16_t>(random_()), random_()}; }

    Bits WholeRange()
    {
        const auto signExponent = static_cast<std::uint16_t>(random_());
        std::uint64_t significand = random_();
        // Makes the integer bit agree with the exponent: set for a nonzero exponent, clear for
        // zero, so only canonical encodings result, though exponent 0x7FFF still gives infinities
        // and NaNs.
        if ((signExponent & 0x7FFF) != 0)
            significand |= SoftExtended::kIntegerBit;
        else
            significand &= ~SoftExtended::kIntegerBit;
        return {signExponent, significand};
    }

    Bits Special()
    {
        static const Bits kSpecials[] = {
            {0x0000, 0},
            {0x8000, 0},  // zeros
            {0x7FFF, 0x8000000000000000},
            {0xFFFF, 0x8000000000000000},  // infinities
            {0x7FFF, 0xC000000000000000},
            {0xFFFF, 0xC000000000000000},  // quiet NaNs
            {0x7FFF, 0xC000000000000123},
            {0x7FFF, 0x8000000000000001},  // quiet, signalling
            {0xFFFF, 0x8000000000000456},
            {0x0000, 1},
            {0x8000, 1},  // signalling, smallest denormals
            {0x0000, 0x7FFFFFFFFFFFFFFF},
            {0x0001, 0x8000000000000000},  // around the normal range
            {0x7FFE, 0xFFFFFFFFFFFFFFFF},
            {0xFFFE, 0xFFFFFFFFFFFFFFFF},  // largest finite
            {0x3FFF, 0x8000000000000000},
            {0xBFFF, 0x8000000000000000},  // one
            {0x3FFF, 0x4000000000000000},
            {0x0000, 0x8000000000000001},  // unnormal, pseudo-denormal
        };
        // Each table entry is equally likely.
        return kSpecials[Below(std::size(kSpecials))];
    }

    Bits CurrencyLike()
    {
        // A price of up to six digits with up to five decimals, as a double.
        static const double kScales[] = {1, 10, 100, 1000, 10000, 100000};
        // The numerator runs from 0 to 99,999,999 and the scale from 1 to 100000; for example
        // 12345678 / 100 gives 123456.78, rounded to double and then widened to long double
        // exactly.
        const double price = static_cast<double>(Below(100000000)) / kScales[Below(6)];
        // One draw in eight is negative.
        return BitsOf(static_cast<long double>(Below(8) == 0 ? -price : price));
    }

    Bits NearPowerOfTwo()
    {
        // Exponent from 0 to 0x7FFE, so the result is never an infinity or NaN.
        const int exponent = static_cast<int>(Below(0x7FFF));
        const std::uint64_t offset = Below(4);
        const bool below = Below(2) == 0;
        const std::uint16_t sign = Below(2) == 0 ? 0 : 0x8000;
        // Below the power: all-ones significand minus 0 to 3 in the binade beneath, just under
        // 2^(exponent - bias).
        if (below && exponent > 0)
            return {static_cast<std::uint16_t>(sign | (exponent - 1)), ~std::uint64_t{0} - offset};
        // At or just above the power: integer bit plus 0 to 3. At exponent 0 this gives the
        // denormals 0 to 3, zero included.
        return {static_cast<std::uint16_t>(sign | exponent), (exponent == 0 ? 0 : SoftExtended::kIntegerBit) + offset};
    }

    Bits NearDoubleRangeEnd()
    {
        // The double range ends at 2^1024 and, with denormals, at 2^-1074;
        // its normal range at 2^-1022.
        static const int kPowers[] = {1024, 1023, -1022, -1023, -1074, -1075, -1076, -1060};
        // Turns each unbiased power into its biased exponent, so the value lies at or just past
        // 2^power.
        const int exponent = kPowers[Below(std::size(kPowers))] + SoftExtended::kExponentBias;
        // 0 to 4095 reaches just past the 11 low bits a double drops from the 64-bit significand.
        const std::uint64_t around = Below(1 << 12);
        std::uint64_t significand = Below(2) == 0 ? ~std::uint64_t{0} - around : SoftExtended::kIntegerBit + around;
        // One draw in four: random low 11 bits, with bit 10, the half of a double's last place,
        // set three times in four, so conversions to double hit ties and near-ties.
        if (Below(4) == 0)
            significand = SoftExtended::kIntegerBit | (random_() & ~(~std::uint64_t{0} << 11))
                          | (static_cast<std::uint64_t>(Below(2)) << 10);  // halfway bits
        const std::uint16_t sign = Below(2) == 0 ? 0 : 0x8000;
        // The integer bit is set again, so every result is a normal encoding.
        return {static_cast<std::uint16_t>(sign | exponent), significand | SoftExtended::kIntegerBit};
    }

    Bits Moderate()
    {
        // Within 80 binades of the bias, so products and quotients stay far from overflow and
        // underflow.
        const int exponent = SoftExtended::kExponentBias + static_cast<int>(Below(160)) - 80;
        const std::uint16_t sign = Below(2) == 0 ? 0 : 0x8000;
        std::uint64_t significand = random_() | SoftExtended::kIntegerBit;
        if (Below(3) == 0)
            significand &= ~std::uint64_t{0} << Below(64);  // few significant bits
        return {static_cast<std::uint16_t>(sign | exponent), significand};
    }

    // Moves the significand up or down by 0 to 4 without touching the exponent, so a step past
    // either end wraps within the 64 bits.
    Bits Neighbour(Bits value, bool flipSign)
    {
        const std::uint64_t step = Below(5);
        Bits next = value;
        next.significand = Below(2) == 0 ? value.significand + step : value.significand - step;
        // A nonzero exponent keeps the integer bit set, even when the step cleared it.
        if ((value.signExponent & 0x7FFF) != 0)
            next.significand |= SoftExtended::kIntegerBit;
        if (flipSign)
            next.signExponent ^= 0x8000;
        return next;
    }

    // std::mt19937_64 is fully specified, so one seed gives one sequence on every conforming
    // library.
    std::mt19937_64 random_;
};

// Counts and reports the first mismatches of one operation.
class MismatchLog {
public:
    explicit MismatchLog(std::string operation) : operation_(std::move(operation)) {}
    // Raises one summary failure at scope end when anything mismatched, in addition to the
    // detailed reports.
    ~MismatchLog() { EXPECT_EQ(count_, 0) << count_ << " mismatches in " << operation_; }

    void Record(const std::string& detail)
    {
        // Counts every mismatch; only the first kReportedMismatches are reported as separate
        // failures.
        if (++count_ <= kReportedMismatches)
            ADD_FAILURE() << operation_ << ": " << detail;
    }

private:
    std::string operation_;
    int count_ = 0;
};

// Pairs the native and the engine form of one operation; name also becomes the test's name.
struct BinaryOperation {
    const char* name;
    long double (*native)(long double, long double);
    SoftExtended (*soft)(SoftExtended, SoftExtended);
};

// Lets googletest print the parameter by name instead of as raw bytes.
void PrintTo(const BinaryOperation& operation, std::ostream* out)
{
    *out << operation.name;
}

// noinline keeps the compiler from folding the native operation at build
// time, where it might not round as the unit does.
__attribute__((noinline)) long double NativeAdd(long double a, long double b)
{
    return a + b;
}
__attribute__((noinline)) long double NativeSubtract(long double a, long double b)
{
    return a - b;
}
__attribute__((noinline)) long double NativeMultiply(long double a, long double b)
{
    return a * b;
}
__attribute__((noinline)) long double NativeDivide(long double a, long double b)
{
    return a / b;
}
// Each engine operator is wrapped in a plain function so its address fits BinaryOperation::soft.
SoftExtended SoftAdd(SoftExtended a, SoftExtended b)
{
    return a + b;
}
SoftExtended SoftSubtract(SoftExtended a, SoftExtended b)
{
    return a - b;
}
SoftExtended SoftMultiply(SoftExtended a, SoftExtended b)
{
    return a * b;
}
SoftExtended SoftDivide(SoftExtended a, SoftExtended b)
{
    return a / b;
}

class ArithmeticDifferential : public testing::TestWithParam<BinaryOperation> {};

TEST_P(ArithmeticDifferential, MatchesTheX87UnitBitForBit)
{
    const BinaryOperation& operation = GetParam();
    // Every operation starts from the same seed, so all four see the same operand sequence.
    OperandSource source(kSeed);
    MismatchLog log(operation.name);
    for (int i = 0; i < kPairsPerOperation; ++i) {
        const Bits left = source.Next();
        const Bits right = source.Partner(left);
        // Native() builds the operands straight from bits, so rejected encodings reach the unit as
        // they are.
        const Bits native = BitsOf(operation.native(Native(left), Native(right)));
        const Bits soft = BitsOf(operation.soft(Soft(left), Soft(right)));
        if (native != soft)
            log.Record(Hex(left) + " , " + Hex(right) + ": x87 " + Hex(native) + ", soft " + Hex(soft));
    }
}

// The lambda names each instance after its name field, e.g.
// Operations/ArithmeticDifferential.Add/0 becomes .../Add.
INSTANTIATE_TEST_SUITE_P(Operations, ArithmeticDifferential,
                         testing::Values(BinaryOperation{"Add", NativeAdd, SoftAdd},
                                         BinaryOperation{"Subtract", NativeSubtract, SoftSubtract},
                                         BinaryOperation{"Multiply", NativeMultiply, SoftMultiply},
                                         BinaryOperation{"Divide", NativeDivide, SoftDivide}),
                         [](const testing::TestParamInfo<BinaryOperation>& info) { return info.param.name; });

// Packs the six relations into bits 1 to 32; a < b gives 2 | 4 | 8 = 14, and any NaN operand gives
// only != (2).
__attribute__((noinline)) unsigned NativeComparisons(long double a, long double b)
{
    return (a == b ? 1u : 0u) | (a != b ? 2u : 0u) | (a < b ? 4u : 0u) | (a <= b ? 8u : 0u) | (a > b ? 16u : 0u)
           | (a >= b ? 32u : 0u);
}

unsigned SoftComparisons(SoftExtended a, SoftExtended b)
{
    return (a == b ? 1u : 0u) | (a != b ? 2u : 0u) | (a < b ? 4u : 0u) | (a <= b ? 8u : 0u) | (a > b ? 16u : 0u)
           | (a >= b ? 32u : 0u);
}

TEST(UnaryAndComparisonDifferential, ComparisonsNegationAndAbsoluteValueMatch)
{
    OperandSource source(kSeed + 1);
    MismatchLog log("Compare/Negate/Abs");
    for (int i = 0; i < kPairsPerOperation; ++i) {
        const Bits left = source.Next();
        const Bits right = source.Partner(left);
        const unsigned native = NativeComparisons(Native(left), Native(right));
        const unsigned soft = SoftComparisons(Soft(left), Soft(right));
        if (native != soft)
            log.Record(Hex(left) + " vs " + Hex(right) + ": x87 " + std::to_string(native) + ", soft "
                       + std::to_string(soft));
        // volatile forces negation and fabs at run time on the unit.
        volatile long double operand = Native(left);
        // Compares encodings, so signed zeros and NaN payloads must match as well.
        if (BitsOf(-operand) != BitsOf(-Soft(left)))
            log.Record("-" + Hex(left));
        if (BitsOf(__builtin_fabsl(operand)) != BitsOf(Abs(Soft(left))))
            log.Record("abs " + Hex(left));
    }
}

TEST(ConversionDifferential, ToDoubleMatches)
{
    OperandSource source(kSeed + 2);
    MismatchLog log("ToDouble");
    for (int i = 0; i < kPairsPerOperation; ++i) {
        // Even steps take a plain operand, odd ones a partner of a fresh operand; both draws
        // advance the stream.
        const Bits value = i % 2 == 0 ? source.Next() : source.Partner(source.Next());
        volatile long double native = Native(value);
        const double nativeDouble = static_cast<double>(native);
        const double softDouble = static_cast<double>(Soft(value));
        std::uint64_t nativeBits = 0, softBits = 0;
        // Bits are compared instead of values, so NaN payloads and the sign of zero count.
        std::memcpy(&nativeBits, &nativeDouble, 8);
        std::memcpy(&softBits, &softDouble, 8);
        if (nativeBits != softBits)
            log.Record(Hex(value) + ": x87 " + std::to_string(nativeBits) + ", soft " + std::to_string(softBits));
    }
}

TEST(ConversionDifferential, FromDoubleAndFromIntegersMatch)
{
    OperandSource source(kSeed + 3);
    MismatchLog log("FromDouble/FromInteger");
    for (int i = 0; i < kPairsPerOperation; ++i) {
        // One raw word read as a double covers every encoding, NaNs and denormals included.
        const std::uint64_t word = source.Word();
        double asDouble = 0;
        std::memcpy(&asDouble, &word, 8);
        volatile double operand = asDouble;
        if (BitsOf(static_cast<long double>(operand)) != BitsOf(SoftExtended(asDouble)))
            log.Record("double " + std::to_string(word));

        // A shift of 0 to 63 spreads the integers over all magnitudes; a shift of 60 leaves at
        // most four bits.
        const std::uint64_t shifted = word >> source.Below(64);
        volatile std::uint64_t unsignedValue = shifted;
        // The signed right shift is arithmetic, so negative values stay negative.
        volatile std::int64_t signedValue = static_cast<std::int64_t>(word) >> source.Below(64);
        if (BitsOf(static_cast<long double>(unsignedValue)) != BitsOf(SoftExtended(shifted)))
            log.Record("uint64 " + std::to_string(shifted));
        // A plain copy for the engine's constructor and the message.
        const std::int64_t signedCopy = signedValue;
        if (BitsOf(static_cast<long double>(signedValue)) != BitsOf(SoftExtended(signedCopy)))
            log.Record("int64 " + std::to_string(signedCopy));
    }
}

TEST(ConversionDifferential, LimitsAndLongDoubleConversionMatch)
{
    using Native = std::numeric_limits<long double>;
    using Software = std::numeric_limits<SoftExtended>;
    EXPECT_EQ(BitsOf(Native::max()), BitsOf(Software::max()));
    EXPECT_EQ(BitsOf(Native::lowest()), BitsOf(Software::lowest()));
    EXPECT_EQ(BitsOf(Native::min()), BitsOf(Software::min()));
    EXPECT_EQ(BitsOf(Native::denorm_min()), BitsOf(Software::denorm_min()));
    EXPECT_EQ(BitsOf(Native::epsilon()), BitsOf(Software::epsilon()));
    EXPECT_EQ(BitsOf(Native::infinity()), BitsOf(Software::infinity()));
    EXPECT_EQ(BitsOf(Native::quiet_NaN()), BitsOf(Software::quiet_NaN()));
    EXPECT_EQ(BitsOf(Native::signaling_NaN()), BitsOf(Software::signaling_NaN()));
    EXPECT_EQ(Native::digits, Software::digits);
    EXPECT_EQ(Native::max_exponent, Software::max_exponent);
    EXPECT_EQ(Native::min_exponent, Software::min_exponent);
    EXPECT_EQ(Native::max_exponent10, Software::max_exponent10);
    EXPECT_EQ(Native::min_exponent10, Software::min_exponent10);
    // Checks that widening a compiler-rounded long double constant keeps every bit.
    EXPECT_EQ(BitsOf(SoftExtended(0.1L)), BitsOf(0.1L));
}

// ---- decimal conversions ------------------------------------------------

#if HAVE_GLIBC_DECIMAL_CONVERSIONS

struct DecimalText {
    // The value is digits × 10^exponent: digits "12345" with exponent -2 reads as 12345e-2 =
    // 123.45. Leading zeros are allowed.
    bool negative;
    std::string digits;
    long long exponent;
    std::string Text() const { return (negative ? "-" : "") + digits + "e" + std::to_string(exponent); }
};

// The C library's reading, with the engine's convention: nothing when the
// magnitude rounds beyond the largest finite value.
std::optional<Bits> NativeFromDecimal(const DecimalText& decimal)
{
    const std::string text = decimal.Text();
    errno = 0;
    const long double value = std::strtold(text.c_str(), nullptr);
    // strtold sets ERANGE both on overflow, returning infinity, and on underflow, returning a tiny
    // or zero value; only the overflow case maps to nothing.
    if (errno == ERANGE && __builtin_isinf(value))
        return std::nullopt;
    return BitsOf(value);
}

std::string RandomDigits(OperandSource& source, std::size_t count)
{
    std::string digits(count, '0');
    for (char& digit : digits)
        digit = static_cast<char>('0' + source.Below(10));
    return digits;
}

// The exact decimal of the point halfway between a value and the next one
// up, nudged by one in its last digit now and then: the texts where reading
// must break a tie or must not.
DecimalText HalfwayText(OperandSource& source, int binaryRange, bool nudge = true)
{
    // A normal positive value within binaryRange binades of the bias.
    const int exponent = SoftExtended::kExponentBias + static_cast<int>(source.Below(2 * binaryRange)) - binaryRange;
    const std::uint64_t significand = source.Word() | SoftExtended::kIntegerBit;
    const long double low = Native({static_cast<std::uint16_t>(exponent), significand});
    // _Float128's 113-bit significand holds the 65 bits of the halfway point, so the sum is exact;
    // nextafterl toward LDBL_MAX gives the next value up.
    const _Float128 halfway = static_cast<_Float128>(low)
                              + static_cast<_Float128>(__builtin_nextafterl(low, LDBL_MAX) - low) / 2;
    char text[400];
    strfromf128(text, sizeof text, "%.300e", halfway);  // exact for this range
    // The text before 'e' is "d.ddd…"; the power follows it.
    std::string mantissa(text, std::strchr(text, 'e'));
    const long long power = std::atoll(std::strchr(text, 'e') + 1);
    mantissa.erase(1, 1);  // the point
    // The exact decimal ends in a nonzero digit, so trimming trailing zeros leaves at least the
    // leading digit.
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    // The exponent belongs to the last digit: "1.25e+3" gives digits "125" and 3 - 3 + 1 = 1, i.e.
    // 125e1 = 1250. The sign is drawn afterwards and applies to the text.
    DecimalText decimal{source.Below(2) == 0, mantissa, power - static_cast<long long>(mantissa.size()) + 1};
    // Without nudging the text is always the exact tie.
    switch (nudge ? source.Below(3) : 0) {
    case 0: break;
    case 1:
        // Appending 1 one place lower raises the value by one unit of that new place.
        decimal.digits += '1';
        --decimal.exponent;
        break;  // just above
    default: {  // just below: subtract one unit in a new last place
        // Appends a zero, then borrows: trailing zeros become 9s and the first nonzero digit drops
        // by one, so "125" becomes "1249" with the exponent one lower, 125 → 124.9. The trimmed
        // last digit is nonzero, so the loop stops.
        decimal.digits += '0';
        --decimal.exponent;
        std::size_t i = decimal.digits.size() - 1;
        while (decimal.digits[i] == '0') {
            decimal.digits[i] = '9';
            --i;
        }
        --decimal.digits[i];
        break;
    }
    }
    return decimal;
}

DecimalText RandomDecimal(OperandSource& source, bool wholeRange)
{
    // Case 3, near the format's ends, is drawn only for the whole range.
    switch (source.Below(wholeRange ? 4 : 3)) {
    case 0: {  // a price as typed
        // Up to nine digits with 0 to that many decimals, e.g. "0512" with exponent -2 reads as
        // 5.12.
        DecimalText decimal{source.Below(8) == 0, RandomDigits(source, 1 + source.Below(9)), 0};
        decimal.exponent = -static_cast<long long>(source.Below(decimal.digits.size() + 1));
        return decimal;
    }
    case 1: {
        // Usually 1 to 25 digits, one text in eight up to 120.
        const std::size_t count = 1 + source.Below(source.Below(8) == 0 ? 120 : 25);
        const long long span = wholeRange ? 9950 : 80;
        // The leading digit's power lies in -40 to 39, or over the whole range in -5003 to 4946.
        const long long power = static_cast<long long>(source.Below(span)) - span / 2 - (wholeRange ? 28 : 0);
        return {source.Below(2) == 0, RandomDigits(source, count), power - static_cast<long long>(count) + 1};
    }
    case 2: return HalfwayText(source, wholeRange ? 300 : 60);
    default: {  // near the overflow and underflow thresholds
        const bool top = source.Below(2) == 0;
        const std::size_t count = 1 + source.Below(30);
        // The largest finite x87 value is about 1.19e4932 and the smallest denormal about
        // 3.6e-4951; the bottom case spans powers -4951 to -4927.
        const long long power = top ? 4932 : -4951 + static_cast<long long>(source.Below(25));
        DecimalText decimal{false, RandomDigits(source, count), power - static_cast<long long>(count) + 1};
        // A nonzero leading digit makes power the text's true decimal order of magnitude.
        decimal.digits[0] = static_cast<char>('1' + source.Below(9));
        return decimal;
    }
    }
}

void CheckFromDecimal(std::uint64_t seed, int count, bool wholeRange, const char* name)
{
    OperandSource source(seed);
    MismatchLog log(name);
    for (int i = 0; i < count; ++i) {
        const DecimalText decimal = RandomDecimal(source, wholeRange);
        const std::optional<Bits> native = NativeFromDecimal(decimal);
        const std::optional<SoftExtended> soft = SoftExtendedFromDecimal(decimal.negative, decimal.digits,
                                                                         decimal.exponent);
        // Both must agree on overflow, and otherwise on every bit.
        const bool same = native.has_value() == soft.has_value() && (!native || *native == BitsOf(*soft));
        if (!same)
            log.Record(decimal.Text() + ": strtold " + (native ? Hex(*native) : "out of range") + ", soft "
                       + (soft ? Hex(BitsOf(*soft)) : "out of range"));
    }
}

TEST(DecimalDifferential, ReadingMatchesStrtoldOnPricesAndTiesNearOne)
{
    CheckFromDecimal(kSeed + 4, 300'000, false, "FromDecimal (moderate)");
}

TEST(DecimalDifferential, ReadingMatchesStrtoldOverTheWholeRange)
{
    CheckFromDecimal(kSeed + 5, 6'000, true, "FromDecimal (whole range)");
}

TEST(DecimalDifferential, ReadingAVeryLongTextMatchesStrtold)
{
    // More digits than decide any result: those past the limit only count
    // as "something more".
    OperandSource source(kSeed + 6);
    MismatchLog log("FromDecimal (long)");
    for (int i = 0; i < 12; ++i) {
        // The exact tie; the zeros added next keep its value and only lengthen the text.
        DecimalText decimal = HalfwayText(source, 40, false);
        // 11,000 to 12,999 zeros, with the exponent lowered to match.
        const std::size_t padding = 11000 + source.Below(2000);
        decimal.digits += std::string(padding, '0');
        decimal.exponent -= static_cast<long long>(padding);
        // Even cases add a 1 after the zeros, just above the tie; odd cases stay exact ties.
        if (i % 2 == 0) {
            decimal.digits += '1';
            --decimal.exponent;
        }
        const std::optional<Bits> native = NativeFromDecimal(decimal);
        const std::optional<SoftExtended> soft = SoftExtendedFromDecimal(decimal.negative, decimal.digits,
                                                                         decimal.exponent);
        // These values are moderate, so an overflow on either side also counts as a mismatch.
        if (!native || !soft || *native != BitsOf(*soft))
            log.Record("text of " + std::to_string(decimal.digits.size()) + " digits, case " + std::to_string(i));
    }
}

TEST(DecimalDifferential, ReadingTheLongestTiesMatchesStrtold)
{
    // Halfway points between the smallest values have some 11,500 significant
    // digits, and the last of them decides the rounding.
    OperandSource source(kSeed + 9);
    MismatchLog log("FromDecimal (denormal ties)");
    // Room for "%.12000e": a leading digit, the point, 12,000 digits and the exponent.
    std::vector<char> text(12100);
    for (int i = 0; i < 30; ++i) {
        // A denormal, or a value of the lowest normal binade.
        const bool normal = source.Below(2) == 0;
        // Exponent 1 with the integer bit set, or exponent 0 with a shifted significand and the
        // bit cleared; that significand can be zero, which makes the tie the one below the
        // smallest denormal.
        const std::uint64_t significand = normal ? source.Word() | SoftExtended::kIntegerBit
                                                 : (source.Word() >> source.Below(64)) & ~SoftExtended::kIntegerBit;
        const long double low = Native({static_cast<std::uint16_t>(normal ? 1 : 0), significand});
        const _Float128 halfway = static_cast<_Float128>(low)
                                  + static_cast<_Float128>(__builtin_nextafterl(low, LDBL_MAX) - low) / 2;
        // 12,000 places exceed the roughly 11,500 significant digits, so the text is exact.
        strfromf128(text.data(), text.size(), "%.12000e", halfway);
        const char* e = std::strchr(static_cast<const char*>(text.data()), 'e');
        // Only cases with i % 3 == 0 are negative, so every negative text is an exact tie and
        // every nudged one is positive.
        DecimalText decimal{i % 3 == 0, std::string(static_cast<const char*>(text.data()), e), std::atoll(e + 1)};
        decimal.digits.erase(1, 1);
        decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
        // Moves the exponent from the leading digit to the last one.
        decimal.exponent -= static_cast<long long>(decimal.digits.size()) - 1;
        if (i % 3 == 1) {  // a hair above
            decimal.digits += '1';
            --decimal.exponent;
        } else if (i % 3 == 2) {  // a hair below: the last digit, never 0, one less, then 9s
            // "…25" becomes "…2499" with the exponent two lower: 25 → 24.99.
            --decimal.digits.back();
            decimal.digits += "99";
            decimal.exponent -= 2;
        }
        const std::optional<Bits> native = NativeFromDecimal(decimal);
        const std::optional<SoftExtended> soft = SoftExtendedFromDecimal(decimal.negative, decimal.digits,
                                                                         decimal.exponent);
        if (!native || !soft || *native != BitsOf(*soft))
            log.Record("tie of " + std::to_string(decimal.digits.size()) + " digits, case " + std::to_string(i)
                       + ": strtold " + (native ? Hex(*native) : "none") + ", soft "
                       + (soft ? Hex(BitsOf(*soft)) : "none"));
    }
}

std::string Printed18(long double value)
{
    char text[64];
    // One digit before the point and 17 after: 18 significant digits.
    std::snprintf(text, sizeof text, "%.17Le", value);
    return text;
}

std::string Formatted18(const Decimal18& decimal)
{
    char exponent[16];
    // printf's layout: exponent sign and at least two digits, so -5 prints as "e-05".
    std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                  decimal.exponent < 0 ? -decimal.exponent : decimal.exponent);
    // Needs a nonempty digit string; digits "123456789012345678" with exponent -5 become
    // "1.23456789012345678e-05".
    return std::string(decimal.negative ? "-" : "") + decimal.digits[0] + '.'
           + std::string(decimal.digits.begin() + 1, decimal.digits.end()) + exponent;
}

void CheckToDecimal(std::uint64_t seed, int count, bool wholeRange, const char* name)
{
    OperandSource source(seed);
    MismatchLog log(name);
    for (int i = 0; i < count; ++i) {
        Bits value = source.Next();
        // For moderate runs, half the values are replaced by ties.
        if (!wholeRange && source.Below(2) == 0) {
            // Ties: 19-digit integers ending in 5, and the same scaled by 2^-k.
            const std::uint64_t tie = (1000000000000000000ULL + source.Below(8000000000000000000ULL)) / 10 * 10 + 5;
            // Dividing by 2^k, k from 0 to 7, is exact.
            value = BitsOf(static_cast<long double>(tie) / static_cast<long double>(1ULL << source.Below(8)));
        }
        const int exponent = value.signExponent & 0x7FFF;
        // Finite means exponent below 0x7FFF and either exponent 0 or the integer bit set, which
        // excludes unnormals.
        const bool finite = exponent != 0x7FFF
                            && (exponent == 0 || (value.significand & SoftExtended::kIntegerBit) != 0);
        // Pseudo-denormals, exponent 0 with the integer bit set, are skipped as well.
        if (!finite || (exponent == 0 && (value.significand & SoftExtended::kIntegerBit) != 0))
            continue;  // printf's business, not the engine's
        // Moderate runs keep only values within 200 binades of the bias.
        if (!wholeRange
            && (exponent < SoftExtended::kExponentBias - 200 || exponent > SoftExtended::kExponentBias + 200))
            continue;
        const std::string native = Printed18(Native(value));
        const std::string soft = Formatted18(SoftExtendedToDecimal18(Soft(value)));
        if (native != soft)
            log.Record(Hex(value) + ": printf " + native + ", soft " + soft);
    }
}

TEST(DecimalDifferential, EighteenDigitsMatchPrintfOnModerateValuesAndTies)
{
    CheckToDecimal(kSeed + 7, 300'000, false, "ToDecimal18 (moderate)");
}

TEST(DecimalDifferential, EighteenDigitsMatchPrintfOverTheWholeRange)
{
    CheckToDecimal(kSeed + 8, 8'000, true, "ToDecimal18 (whole range)");
}

#else

TEST(DecimalDifferential, NeedsGlibcConversions)
{
    // Runs only where the glibc and quad-type checks above fail.
    GTEST_SKIP() << "no C library here that converts the x87 format correctly rounded";
}

#endif

#else

TEST(ExtendedDifferential, NeedsTheX87LongDouble)
{
    // Stands in for every test in the file when long double is not the x87 format.
    GTEST_SKIP() << "long double is not the x87 format here: nothing to compare against";
}

#endif

}  // namespace
}  // namespace vantrel
