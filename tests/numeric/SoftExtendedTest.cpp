// The software 80-bit type on its own, with results the x87 unit gives, so
// that it is checked on compilers that have no such unit to compare with.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "numeric/Extended.h"
#include "numeric/SoftExtended.h"

namespace vantrel {
namespace {

// Raw image of an 80-bit value: sign and biased exponent in 16 bits, then the 64-bit significand
// with its integer bit explicit. The defaulted == compares both fields exactly, so -0 differs from
// +0 and NaN payloads are told apart.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

Bits BitsOf(SoftExtended value)
{
    return {value.signExponentBits(), value.significandBits()};
}
// Goes through fromBits, so any pattern can be fed in, including unnormals and pseudo-denormals
// that arithmetic would never produce.
SoftExtended Make(Bits bits)
{
    return SoftExtended::fromBits(bits.signExponent, bits.significand);
}

// gtest finds this overload by argument-dependent lookup and prints a failing Bits as hex
// "EEEE:SSSSSSSSSSSSSSSS"; the 32-byte buffer holds those 21 characters and the terminator.
void PrintTo(const Bits& bits, std::ostream* out)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", bits.signExponent,
                  static_cast<unsigned long long>(bits.significand));
    *out << text;
}

// Exponent 0x3FFF is the bias, so the unbiased exponent is 0, and only the integer bit is set:
// 1.0.
constexpr Bits kOne{0x3FFF, 0x8000000000000000};
// The exponent one below all-ones is the highest finite one, and every significand bit is set.
constexpr Bits kLargest{0x7FFE, 0xFFFFFFFFFFFFFFFF};
// A zero exponent with only the lowest bit set is 2^-16382 × 2^-63, which is 2^-16445.
constexpr Bits kSmallestDenormal{0x0000, 0x0000000000000001};
constexpr Bits kPositiveInfinity{0x7FFF, 0x8000000000000000};
constexpr Bits kNegativeInfinity{0xFFFF, 0x8000000000000000};
// Sign set with the integer and quiet bits: the quiet NaN the x87 unit produces for an invalid
// operation.
constexpr Bits kIndefinite{0xFFFF, 0xC000000000000000};
constexpr Bits kPositiveZero{0x0000, 0};
constexpr Bits kNegativeZero{0x8000, 0};

enum class Operation { Add, Subtract, Multiply, Divide };

struct ArithmeticCase {
    const char* name;
    Operation operation;
    Bits left;
    Bits right;
    Bits expected;
};

class SoftExtendedArithmetic : public testing::TestWithParam<ArithmeticCase> {};

// Each case applies one operator and compares every result bit, so rounding, the sign of zero and
// NaN payloads are all checked at once.
TEST_P(SoftExtendedArithmetic, GivesTheX87Result)
{
    const ArithmeticCase& c = GetParam();
    const SoftExtended left = Make(c.left), right = Make(c.right);
    SoftExtended result;
    switch (c.operation) {
    case Operation::Add: result = left + right; break;
    case Operation::Subtract: result = left - right; break;
    case Operation::Multiply: result = left * right; break;
    case Operation::Divide: result = left / right; break;
    }
    EXPECT_EQ(BitsOf(result), c.expected);
}

// OneThird: 1/3 is 1.0101…×2^-2, giving exponent 0x3FFD and significand 0xAAAA…. The bits beyond
// the 64th are 1010…, above half, so the last digit becomes B. In CarryIntoTheExponent, the
// all-ones significand plus half an ulp is a tie on an odd bit, so it rounds up and carries out to
// 2.0. In UnnormalOperandIsInvalid, a nonzero exponent with the integer bit clear yields the
// indefinite NaN. A pseudo-denormal, with a zero exponent but its integer bit set, is read as
// exponent one. A signalling NaN has bit 62 clear and is quieted by setting it.
const ArithmeticCase kArithmeticCases[] = {
    {"OneThird", Operation::Divide, kOne, {0x4000, 0xC000000000000000}, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
    {"OneTenth", Operation::Divide, kOne, {0x4002, 0xA000000000000000}, {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
    // 1 + 2^-64 lies halfway between 1 and its neighbour: even wins.
    {"TieToEvenDown", Operation::Add, kOne, {0x3FBF, 0x8000000000000000}, kOne},
    {"TieToEvenUp",
     Operation::Add,
     {0x3FFF, 0x8000000000000001},
     {0x3FBF, 0x8000000000000000},
     {0x3FFF, 0x8000000000000002}},
    {"JustAboveTieRoundsUp", Operation::Add, kOne, {0x3FBF, 0x8000000000000001}, {0x3FFF, 0x8000000000000001}},
    {"CarryIntoTheExponent",
     Operation::Add,
     {0x3FFF, 0xFFFFFFFFFFFFFFFF},
     {0x3FBF, 0x8000000000000000},
     {0x4000, 0x8000000000000000}},
    {"CancellationIsExact", Operation::Subtract, {0x3FFF, 0x8000000000000001}, kOne, {0x3FC0, 0x8000000000000000}},
    {"EqualValuesGivePlusZero", Operation::Subtract, kOne, kOne, kPositiveZero},
    {"MinusZeroPlusMinusZero", Operation::Add, kNegativeZero, kNegativeZero, kNegativeZero},
    {"MinusZeroMinusPlusZero", Operation::Subtract, kNegativeZero, kPositiveZero, kNegativeZero},
    {"OverflowGivesInfinity", Operation::Multiply, kLargest, {0x4000, 0x8000000000000000}, kPositiveInfinity},
    {"LargestPlusHalfUlpRoundsToInfinity", Operation::Add, kLargest, {0x7FBE, 0x8000000000000000}, kPositiveInfinity},
    {"HalfTheSmallestDenormalTiesToZero",
     Operation::Divide,
     kSmallestDenormal,
     {0x4000, 0x8000000000000000},
     kPositiveZero},
    {"ThreeHalvesOfTheSmallestDenormalTieToTwo",
     Operation::Divide,
     {0x0000, 3},
     {0x4000, 0x8000000000000000},
     {0x0000, 2}},
    {"DenormalsAddExactly",
     Operation::Add,
     {0x0000, 0x4000000000000000},
     {0x0000, 0x4000000000000000},
     {0x0001, 0x8000000000000000}},
    {"NormalShrinksToDenormal",
     Operation::Multiply,
     {0x0001, 0x8000000000000000},
     {0x3FFE, 0x8000000000000000},
     {0x0000, 0x4000000000000000}},
    {"InfinityMinusInfinityIsInvalid", Operation::Subtract, kPositiveInfinity, kPositiveInfinity, kIndefinite},
    {"ZeroTimesInfinityIsInvalid", Operation::Multiply, kPositiveZero, kNegativeInfinity, kIndefinite},
    {"ZeroOverZeroIsInvalid", Operation::Divide, kNegativeZero, kPositiveZero, kIndefinite},
    {"OneOverMinusZeroIsMinusInfinity", Operation::Divide, kOne, kNegativeZero, kNegativeInfinity},
    {"QuietNaNPassesThrough", Operation::Add, {0x7FFF, 0xC000000000000123}, kOne, {0x7FFF, 0xC000000000000123}},
    {"SignallingNaNIsQuieted", Operation::Multiply, kOne, {0xFFFF, 0x8000000000000456}, {0xFFFF, 0xC000000000000456}},
    {"QuietNaNBeatsSignalling",
     Operation::Add,
     {0x7FFF, 0x8000000000000009},
     {0xFFFF, 0xC000000000000001},
     {0xFFFF, 0xC000000000000001}},
    {"LargerNaNSignificandWins",
     Operation::Divide,
     {0xFFFF, 0xC000000000000001},
     {0xFFFF, 0xC000000000000002},
     {0xFFFF, 0xC000000000000002}},
    {"EqualNaNsGiveThePositive",
     Operation::Subtract,
     {0xFFFF, 0xC000000000000005},
     {0x7FFF, 0xC000000000000005},
     {0x7FFF, 0xC000000000000005}},
    {"UnnormalOperandIsInvalid", Operation::Add, {0x3FFF, 0x4000000000000000}, kOne, kIndefinite},
    {"PseudoDenormalScalesAsExponentOne",
     Operation::Multiply,
     {0x0000, 0x8000000000000001},
     kOne,
     {0x0001, 0x8000000000000001}},
};

// The case name becomes the test name, so each must be unique and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SoftExtendedArithmetic, testing::ValuesIn(kArithmeticCases),
                         [](const testing::TestParamInfo<ArithmeticCase>& info) { return info.param.name; });

// NaN compares unequal to itself and fails every ordered comparison, while -0 and +0 compare
// equal.
TEST(SoftExtendedComparison, NaNIsUnorderedAndZerosAreEqual)
{
    const SoftExtended nan = Make({0x7FFF, 0xC000000000000000});
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < SoftExtended(1));
    EXPECT_FALSE(nan >= SoftExtended(1));
    EXPECT_TRUE(Make(kNegativeZero) == SoftExtended(0));
    EXPECT_FALSE(Make(kNegativeZero) < SoftExtended(0));
    EXPECT_TRUE(SoftExtended(-100) < SoftExtended(-99.5));
    EXPECT_TRUE(Make(kSmallestDenormal) > SoftExtended(0));
    EXPECT_TRUE(Make({0x3FFF, 0x8000000000000001}) > SoftExtended(1));
    // Sign set with exponent 0xFFFE and an all-ones significand is the most negative finite value,
    // which still lies above negative infinity.
    EXPECT_TRUE(Make(kNegativeInfinity) < Make({0xFFFE, 0xFFFFFFFFFFFFFFFF}));
}

TEST(SoftExtendedConversion, FromIntegersAndDoublesIsExact)
{
    EXPECT_EQ(BitsOf(SoftExtended(-100)), (Bits{0xC005, 0xC800000000000000}));
    EXPECT_EQ(BitsOf(SoftExtended(0)), kPositiveZero);
    EXPECT_EQ(BitsOf(SoftExtended(std::numeric_limits<std::uint64_t>::max())), (Bits{0x403E, 0xFFFFFFFFFFFFFFFF}));
    EXPECT_EQ(BitsOf(SoftExtended(std::numeric_limits<std::int64_t>::min())), (Bits{0xC03E, 0x8000000000000000}));
    EXPECT_EQ(BitsOf(SoftExtended(0.1)), (Bits{0x3FFB, 0xCCCCCCCCCCCCD000}));
    EXPECT_EQ(BitsOf(SoftExtended(-0.0)), kNegativeZero);
    EXPECT_EQ(BitsOf(SoftExtended(std::numeric_limits<double>::denorm_min())), (Bits{0x3BCD, 0x8000000000000000}));
    EXPECT_EQ(BitsOf(SoftExtended(std::numeric_limits<double>::infinity())), kPositiveInfinity);
}

struct ToDoubleCase {
    const char* name;
    Bits value;
    double expected;
};

class SoftExtendedToDouble : public testing::TestWithParam<ToDoubleCase> {};

// Comparing bit_cast images keeps -0.0 distinct from +0.0, which == would not.
TEST_P(SoftExtendedToDouble, RoundsToNearestEven)
{
    const double result = static_cast<double>(Make(GetParam().value));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(GetParam().expected));
}

// A double keeps 53 of the 64 bits, so bit 10 (0x400) is half its ulp. In 0x…400 the tie falls to
// the even 1.0; 0x…C00 has an odd kept bit, so it rounds up to 1+2ε. With exponent 0x43FE
// (2^1023), an all-ones top plus the tie rounds up to 2^1024 and becomes infinity. Exponent 0x3BCC
// is 2^-1075, exactly half the smallest double denormal. Exponent 0x8001 is the smallest negative
// normal, which underflows to -0.0.
const ToDoubleCase kToDoubleCases[] = {
    {"OneTenth", {0x3FFB, 0xCCCCCCCCCCCCCCCD}, 0.1},
    {"TieBelowGoesToEven", {0x3FFF, 0x8000000000000400}, 1.0},
    {"TieAboveGoesToEven", {0x3FFF, 0x8000000000000C00}, 1.0 + 2 * DBL_EPSILON},
    {"JustAboveTie", {0x3FFF, 0x8000000000000401}, 1.0 + DBL_EPSILON},
    {"BeyondTheLargestDouble", {0x43FE, 0xFFFFFFFFFFFFFC00}, std::numeric_limits<double>::infinity()},
    {"JustBelowTheOverflowTie", {0x43FE, 0xFFFFFFFFFFFFFBFF}, DBL_MAX},
    {"DoubleDenormal", {0x3BCD, 0x8000000000000000}, std::numeric_limits<double>::denorm_min()},
    {"HalfTheSmallestDoubleDenormalTiesToZero", {0x3BCC, 0x8000000000000000}, 0.0},
    {"AboveHalfTheSmallestDoubleDenormal", {0x3BCC, 0x8000000000000001}, std::numeric_limits<double>::denorm_min()},
    {"TinyNegativeKeepsItsSign", {0x8001, 0x8000000000000000}, -0.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoftExtendedToDouble, testing::ValuesIn(kToDoubleCases),
                         [](const testing::TestParamInfo<ToDoubleCase>& info) { return info.param.name; });

// The value is the digit string times ten to the exponent; nullopt is expected when the result
// overflows the format.
struct FromDecimalCase {
    const char* name;
    bool negative;
    const char* digits;
    long long exponent;
    std::optional<Bits> expected;
};

class SoftExtendedFromDecimalText : public testing::TestWithParam<FromDecimalCase> {};

TEST_P(SoftExtendedFromDecimalText, IsCorrectlyRounded)
{
    const FromDecimalCase& c = GetParam();
    const std::optional<SoftExtended> result = SoftExtendedFromDecimal(c.negative, c.digits, c.exponent);
    // Asserting first means *c.expected is read only when both sides hold a value.
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result)
        EXPECT_EQ(BitsOf(*result), *c.expected);
}

// Leading zeros are ignored, and an all-zero string keeps its sign. In BelowHalfAnUlpAboveOne,
// half the ulp of one is 2^-64 ≈ 5.4210e-20, so adding 5.42e-20 stays just below the tie and gives
// one. A value past the largest finite one gives nullopt rather than infinity, and a value far
// below the denormals gives zero.
const FromDecimalCase kFromDecimalCases[] = {
    {"OneTenth", false, "1", -1, Bits{0x3FFB, 0xCCCCCCCCCCCCCCCD}},
    {"Price", false, "12345", -4, Bits{0x3FFF, 0x9E04189374BC6A7F}},
    {"NegativeHundred", true, "00100", 0, Bits{0xC005, 0xC800000000000000}},
    {"MinusZero", true, "000", 7, kNegativeZero},
    {"BelowHalfAnUlpAboveOne", false, "10000000000000000000542", -22, kOne},
    {"Largest", false, "118973149535723176502", -20 + 4932, kLargest},
    {"BeyondTheLargest", false, "11897314953572317651", -19 + 4932, std::nullopt},
    {"HugePower", false, "1", 5000, std::nullopt},
    {"Denormal", false, "1", -4950, Bits{0x0000, 3}},
    {"RoundsUpToTheSmallestDenormal", false, "2", -4951, kSmallestDenormal},
    {"FarBelowTheRange", false, "9", -5000, kPositiveZero},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoftExtendedFromDecimalText, testing::ValuesIn(kFromDecimalCases),
                         [](const testing::TestParamInfo<FromDecimalCase>& info) { return info.param.name; });

struct ToDecimalCase {
    const char* name;
    SoftExtended value;
    const char* digits;
    int exponent;
};

class SoftExtendedToDecimalText : public testing::TestWithParam<ToDecimalCase> {};

// The result holds 18 digits, read as d.ddd… × 10^exponent; for example, 292.12885 gives exponent
// 2.
TEST_P(SoftExtendedToDecimalText, GivesEighteenCorrectlyRoundedDigits)
{
    const Decimal18 decimal = SoftExtendedToDecimal18(GetParam().value);
    EXPECT_EQ(std::string(decimal.digits.begin(), decimal.digits.end()), GetParam().digits);
    EXPECT_EQ(decimal.exponent, GetParam().exponent);
}

// In the tie cases, the 19th digit is an exact 5, so the 18th rounds to even: 0 stays, 1 becomes
// 2. For 9999999999999999995, rounding up carries into a new digit, giving 1 followed by zeros
// with exponent 19. Zero gives all zeros with exponent 0.
const ToDecimalCase kToDecimalCases[] = {
    // The double nearest 292.12885 lies just below it, but not by 18 digits.
    {"PriceFromDouble", SoftExtended(292.12885), "292128850000000000", 2},
    {"ShareOfMixedLadder", SoftExtended(100) - SoftExtended(100) / (SoftExtended(0.48) + SoftExtended(1)),
     "324324324324324316", 1},
    {"NineteenDigitTieGoesDownToEven", SoftExtended(std::uint64_t{1000000000000000005ULL}), "100000000000000000", 18},
    {"NineteenDigitTieGoesUpToEven", SoftExtended(std::uint64_t{1000000000000000015ULL}), "100000000000000002", 18},
    {"CarryMakesANewDigit", SoftExtended(std::uint64_t{9999999999999999995ULL}), "100000000000000000", 19},
    {"Zero", SoftExtended(0), "000000000000000000", 0},
    {"SmallestDenormal", SoftExtended::fromBits(0, 1), "364519953188247460", -4951},
    {"Largest", SoftExtended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF), "118973149535723177", 4932},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoftExtendedToDecimalText, testing::ValuesIn(kToDecimalCases),
                         [](const testing::TestParamInfo<ToDecimalCase>& info) { return info.param.name; });

// Whole numbers in the format itself, ties to even. The values just below a
// half would round up to the half, and then to even, if they passed through
// a double first.
struct NearestIntegerCase {
    std::string name;
    Extended value;
    Extended whole;
};

// Only the name is printed, so gtest never has to print an Extended.
void PrintTo(const NearestIntegerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExtendedNearestInteger : public testing::TestWithParam<NearestIntegerCase> {};

TEST_P(ExtendedNearestInteger, RoundsTiesToEven)
{
    const NearestIntegerCase& c = GetParam();
    const Extended rounded = NearestInteger(c.value);
    // The NaN case is needed because NaN never equals itself. The sign check is separate because
    // == treats -0 and +0 as equal.
    EXPECT_TRUE(rounded == c.whole || (IsNaN(rounded) && IsNaN(c.whole))) << static_cast<double>(rounded);
    EXPECT_EQ(SignBit(rounded), SignBit(c.whole));
}

// For values in [2,4) the exponent is 1, so the ulp is 2^(1-63) = 2^-62: one ulp either side of a
// half.
const Extended kBelowHalf = Extended(std::ldexp(1.0, -62));  // the last bit of 2.5 and 3.5

// At 2^62 the ulp is 0.5, so 2^62+0.5 is an exact tie and goes to the even 2^62. From 2^63 upward
// the ulp is at least 1, so every value is already whole. -0.5 rounds to -0, not +0.
const NearestIntegerCase kNearestIntegerCases[] = {
    {"Zero", Extended(0), Extended(0)},
    {"HalfToZero", Extended(0.5), Extended(0)},
    {"OneAndAHalfToTwo", Extended(1.5), Extended(2)},
    {"TwoAndAHalfToTwo", Extended(2.5), Extended(2)},
    {"MinusHalfToMinusZero", Extended(-0.5), -Extended(0)},
    {"MinusTwoAndAHalfToMinusTwo", Extended(-2.5), Extended(-2)},
    {"MinusThreeAndAHalfToMinusFour", Extended(-3.5), Extended(-4)},
    {"JustBelowThreeAndAHalf", Extended(3.5) - kBelowHalf, Extended(3)},
    {"JustAboveTwoAndAHalf", Extended(2.5) + kBelowHalf, Extended(3)},
    {"LargestWithAFraction", Extended(std::uint64_t{1} << 62) + Extended(0.5), Extended(std::uint64_t{1} << 62)},
    {"AlreadyWholeBeyond2To63", Extended(std::uint64_t{1} << 63) + Extended(1),
     Extended(std::uint64_t{1} << 63) + Extended(1)},
    {"Huge", Extended(1e300), Extended(1e300)},
    {"Infinity", Extended(std::numeric_limits<double>::infinity()), Extended(std::numeric_limits<double>::infinity())},
    {"NaN", Extended(std::nan("")), Extended(std::nan(""))},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExtendedNearestInteger, testing::ValuesIn(kNearestIntegerCases),
                         [](const testing::TestParamInfo<NearestIntegerCase>& info) { return info.param.name; });

// The x87 unit rounds to whatever precision its control word says; a
// platform or library that leaves it at 53 bits would quietly change every
// result. One in the last of 64 bits must survive an addition.
TEST(ExtendedPrecision, KeepsAllSixtyFourSignificandBitsAtRunTime)
{
    // The volatile read keeps the division from being folded at compile time, so it runs under the
    // control word in force at run time.
    volatile int shift = 63;  // not folded by the compiler
    const Extended one = 1;
    // This gives 2^-63, the ulp of one, which is lost if the unit rounds to 53 bits.
    const Extended lastBit = one / Extended(std::uint64_t{1} << shift);
    EXPECT_TRUE(one + lastBit != one);
    // Half of that ulp is a tie, so 1 + 2^-64 rounds back to the even 1.
    EXPECT_TRUE((one + lastBit / Extended(2)) == one) << "ties to even";
}

}  // namespace
}  // namespace vantrel
