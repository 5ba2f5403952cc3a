/*
 * Tests the conversions between prices and text. FormatPrice writes a double with at most four
 * decimals, no leading zero and no text for zero; from 1E18 on it uses an exponent form, and it
 * names NaN and infinity. TryParseNumber and ParseNumber read text by a fixed grammar into the
 * 80-bit Extended, and TryStoreAsDouble narrows that to a double. FormatBuyShare and
 * FormatSellShare write percentages with two decimals. Ties are decided on an 18-digit decimal
 * expansion, not on the binary value.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/Errors.h"
#include "core/NumberText.h"

using namespace vantrel;

namespace {

// A readable test name from any text: letters and digits kept, the rest spelt.
std::string NameFrom(const std::string& text)
{
    // Builds names from letters, digits and underscores only. For example, "-1e-4999" becomes
    // "minus_1eminus_4999" and a tab becomes "_x9_", so texts that differ only in a sign still get
    // different names.
    std::string name;
    for (unsigned char c : text) {
        // Each byte is taken as unsigned char, since isalnum needs a value an unsigned char can
        // hold.
        if (std::isalnum(c))
            name += static_cast<char>(c);
        else if (c == '.')
            name += "_dot_";
        else if (c == '-')
            name += "minus_";
        else if (c == '+')
            name += "plus_";
        else if (c == ' ')
            name += "_blank_";
        else
            name += "_x" + std::to_string(c) + "_";
    }
    // The empty text would give no name at all, so it is called "empty".
    return name.empty() ? "empty" : name;
}

struct DisplayCase {
    std::string name;
    double value;
    std::string text;
};

class FormatPriceTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(FormatPriceTest, WritesThePattern)
{
    EXPECT_EQ(FormatPrice(GetParam().value), GetParam().text);
}

// Values are rounded to four decimals with halves going up, then trailing zeros and a leading zero
// are dropped: 9.99995 carries to "10" and 0.00004 becomes empty. From 1E18 on, up to fifteen
// significant digits are shown with an exponent.
const DisplayCase kDisplayCases[] = {
    {"zero", 0, ""},
    {"minus_zero", -0.0, ""},
    {"one", 1, "1"},
    {"hundred", 100, "100"},
    {"one_and_a_half", 1.5, "1.5"},
    {"half", 0.5, ".5"},
    {"minus_half", -0.5, "-.5"},
    {"four_decimals", 1.2345, "1.2345"},
    {"fifth_decimal_below_five", 1.23454, "1.2345"},
    {"fifth_decimal_above_five", 1.23456, "1.2346"},
    {"tie_decided_on_18_digits", 292.12885, "292.1289"},
    {"carry_into_integer", 9.99995, "10"},
    {"five_hundredths", 0.05, ".05"},
    {"smallest_shown", 0.00005, ".0001"},
    {"below_smallest", 0.00004, ""},
    {"minus_below_smallest", -0.00004, ""},
    {"minus_smallest_shown", -0.00005, "-.0001"},
    {"largest_fixed", 999999999999999872.0, "999999999999999872"},
    {"ten_to_18", 1e18, "1E18"},
    {"one_and_a_half_e19", 1.5e19, "1.5E19"},
    {"minus_two_and_a_half_e30", -2.5e30, "-2.5E30"},
    {"fifteen_digits_rounded", 1.23456789012345678e25, "1.23456789012346E25"},
    {"fifteen_nines_carry", 9.999999999999999e20, "1E21"},
    // ...221499514: its 18 digits end ...221500, so the sixteenth digit is 5.
    {"fifteen_digits_from_the_18", -1.00084428962221499514e+305, "-1.00084428962222E305"},
    {"largest_double", std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {"subnormal", 5e-324, ""},
    {"nan", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"infinity", std::numeric_limits<double>::infinity(), "INF"},
    {"minus_infinity", -std::numeric_limits<double>::infinity(), "-INF"},
};
INSTANTIATE_TEST_SUITE_P(Display, FormatPriceTest, testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return info.param.name; });

TEST(FormatPrice, SignallingNaNIsAnInvalidOperation)
{
    // Only the signalling pattern is an error; the negative quiet one prints as "NAN" with no
    // sign.
    const double signalling = std::bit_cast<double>(std::uint64_t{0x7FF0000000000001});
    const double negativeQuiet = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
    EXPECT_EQ(FormatPrice(negativeQuiet), "NAN");
    try {
        FormatPrice(signalling);
        FAIL() << "no error";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.kind(), FloatingPointError::Kind::InvalidOperation);
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

struct GrammarCase {
    std::string text;
    std::optional<double> value;  // nothing: the text fails
};

class ParseNumberTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(ParseNumberTest, FollowsTheGrammar)
{
    const auto& [text, expected] = GetParam();
    const std::optional<Extended> parsed = TryParseNumber(text);
    // Asserting here keeps an empty optional from being dereferenced when a text passes or fails
    // against expectation.
    ASSERT_EQ(parsed.has_value(), expected.has_value()) << '"' << text << '"';
    if (expected) {
        const double stored = static_cast<double>(*parsed);
        EXPECT_EQ(stored, *expected);
        // Signs are compared apart because minus zero equals plus zero, and "-." and "-1e-4999"
        // must give minus zero.
        EXPECT_EQ(std::signbit(stored), std::signbit(*expected));
    }
}

// Blanks may surround a number but tabs may not. A sign alone fails, yet "." and "-." read as
// zero. An exponent marker may lack digits but not a mantissa. An exponent too large for 80 bits
// fails, while one too small gives zero.
const GrammarCase kGrammarCases[] = {
    {"1.2345", 1.2345},
    {" 1 ", 1},
    {"+7", 7},
    {"007", 7},
    {"5.", 5},
    {".5", 0.5},
    {".", 0},
    {"-.", -0.0},
    {"1e5", 100000},
    {"1E-2", 0.01},
    {"1e", 1},
    {"1e+", 1},
    {".e5", 0},
    {"1e499", std::numeric_limits<double>::infinity()},  // passes the grammar; see the range tests
    {"", std::nullopt},
    {"-", std::nullopt},
    {"e5", std::nullopt},
    {"1,5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1 2", std::nullopt},
    {"- 1", std::nullopt},
    {"\t1", std::nullopt},
    {"1\t", std::nullopt},
    {"1e5000", std::nullopt},
    {"1e4999", std::nullopt},  // beyond the 80-bit range
    {"INF", std::nullopt},
    {"NAN", std::nullopt},
    {"0x10", std::nullopt},
    {"1e-4999", 0},
    {"-1e-4999", -0.0},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"0.000000000000000000000000000001", 1e-30},
};
// Names come from NameFrom, as the texts hold blanks, points and signs.
INSTANTIATE_TEST_SUITE_P(Grammar, ParseNumberTest, testing::ValuesIn(kGrammarCases),
                         [](const auto& info) { return NameFrom(info.param.text); });

TEST(ParseNumber, FailureNamesTheText)
{
    try {
        ParseNumber("1,5");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'1,5' is not a valid floating point value");
    }
    EXPECT_EQ(ParseNumber("2.5"), Extended(2.5));
}

TEST(ParseNumber, ValueIsCorrectlyRoundedToExtended)
{
    // 0.1 in 80 bits is not the double 0.1, whose 18 digits read
    // 1.00000000000000006e-1: the extra bits must be there.
    const Decimal18 tenth = ToDecimal18(*TryParseNumber("0.1"));
    EXPECT_EQ(std::string(tenth.digits.begin(), tenth.digits.end()), "100000000000000000");
    EXPECT_EQ(tenth.exponent, -1);
    // Widening the double 0.1 keeps its binary error, so the parsed value must differ from it.
    EXPECT_NE(*TryParseNumber("0.1"), Extended(0.1));
    // The text of the largest 80-bit value parses to exactly that value instead of failing as an
    // overflow.
    EXPECT_EQ(*TryParseNumber("1.18973149535723176502e4932"), std::numeric_limits<Extended>::max());
}

TEST(ParseNumber, ExponentStopsTakingDigitsAt500)
{
    // Exponent digits are taken while the value so far is below 500; a digit left over fails the
    // parse.
    EXPECT_TRUE(TryParseNumber("1e-499"));
    EXPECT_TRUE(TryParseNumber("1e-4999"));   // 499 -> 4999: below 500 when the last digit came
    EXPECT_FALSE(TryParseNumber("1e-5000"));  // 500 reached, the "0" is left over
    EXPECT_TRUE(TryParseNumber("1e-00500"));  // leading zeros are digits taken too
    // As in 1e-5000, a 0 remains once 00500 has reached 500.
    EXPECT_FALSE(TryParseNumber("1e-005000"));
}

TEST(StoreAsDouble, FailsOnlyBeyondTheDoubleRange)
{
    // Only values beyond the largest double fail, in either sign; values too small become
    // subnormals or zero.
    EXPECT_EQ(TryStoreAsDouble(*TryParseNumber("1.7976931348623157e308")), std::numeric_limits<double>::max());
    EXPECT_FALSE(TryStoreAsDouble(*TryParseNumber("1" + std::string(309, '0'))));
    EXPECT_FALSE(TryStoreAsDouble(*TryParseNumber("-1e309")));
    EXPECT_EQ(TryStoreAsDouble(*TryParseNumber("1e-320")), 1e-320);  // subnormal
    EXPECT_EQ(TryStoreAsDouble(*TryParseNumber("1e-400")), 0.0);
}

TEST(ParseNumber, LongTextsAreReadWhole)
{
    const std::string longDigits = "1." + std::string(100000, '0') + "1";
    // The final 1 lies far below 80-bit precision, so the value read is exactly 1.
    EXPECT_EQ(*TryParseNumber(longDigits), Extended(1));
    EXPECT_FALSE(TryParseNumber(std::string(100000, '1') + "x"));
    EXPECT_FALSE(TryParseNumber(std::string(100000, '9')));  // beyond the 80-bit range
    // Four hundred nines fit in 80 bits but not in a double.
    EXPECT_FALSE(TryStoreAsDouble(*TryParseNumber(std::string(400, '9'))));
}

struct PercentCase {
    std::string name;
    std::string value;  // read in 80 bits, as no literal of every compiler can
    std::string buyText;
    std::string sellText;
};

class PercentTest : public testing::TestWithParam<PercentCase> {};

TEST_P(PercentTest, WritesBothPatterns)
{
    const Extended value = ParseNumber(GetParam().value);
    EXPECT_EQ(FormatBuyShare(value), GetParam().buyText);
    EXPECT_EQ(FormatSellShare(value), GetParam().sellText);
}

// Two decimals, halves going up, zeros kept; the buy text ends in " % " and the sell text starts
// with a blank.
const PercentCase kPercentCases[] = {
    {"zero", "0", "0.00 % ", " 0.00 %"},
    {"hundred", "100", "100.00 % ", " 100.00 %"},
    {"tie_rounds_up", "12.125", "12.13 % ", " 12.13 %"},
    {"just_below_tie", "99.994999", "99.99 % ", " 99.99 %"},
    {"trailing_zero_kept", "62.5", "62.50 % ", " 62.50 %"},
    {"below_one", "0.99", "0.99 % ", " 0.99 %"},
    {"carry_to_hundred", "99.995", "100.00 % ", " 100.00 %"},
    {"tiny", "1e-20", "0.00 % ", " 0.00 %"},
};
INSTANTIATE_TEST_SUITE_P(Percent, PercentTest, testing::ValuesIn(kPercentCases),
                         [](const auto& info) { return info.param.name; });

TEST(Percent, RoundsOnThe18DigitExpansion)
{
    // One unit below 12.125 in 80 bits is 12.1249999999999999983, whose 18
    // digits read 12.1250000000000000: it rounds up although it lies below
    // the tie. A double's unit below is far enough away to round down.
    EXPECT_EQ(FormatSellShare(Extended(12.125) - Extended(std::ldexp(1.0, -60))), " 12.13 %");
    // The double just below 12.125 lies 2^-49, about 1.8e-15, beneath it. Its 18 digits read
    // 12.1249999999999982, which rounds down.
    EXPECT_EQ(FormatSellShare(std::nextafter(12.125, 0.0)), " 12.12 %");
}

}  // namespace
