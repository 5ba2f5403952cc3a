// Why a text is no price, and the reason in words.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/NumberText.h"
#include "core/Refusal.h"

using namespace vantrel;

namespace {

// Joined to literals with +, which works because one side is a std::string.
const std::string kNbsp = "\u00A0";

struct RefusalCase {
    std::string name;
    std::string text;
    std::optional<PriceRefusal> reason;
};

// Only plain spaces at the ends are ignored. A tab or no-break space after the digits is
// BlankInside, while a text of blanks alone is Empty. A lone "." is a price. A grouping in the
// wrong places is WrongGrouping, but a comma in a well-grouped, uncleaned text ("1,091.0") is
// still Comma. A large exponent on a nonzero value is TooLarge, even when written as
// "0.0001e05000". The same exponent on zero, behind 4800 zeros, or negative gives TooManyDigits
// instead.
const RefusalCase kRefusalCases[] = {
    {"Price", "1.0910", std::nullopt},
    {"PriceWithSpaces", " 1.0910 ", std::nullopt},
    {"Point", ".", std::nullopt},
    {"Empty", "", PriceRefusal::Empty},
    {"OnlySpaces", "   ", PriceRefusal::Empty},
    {"OnlyTabAndNbsp", "\t" + kNbsp, PriceRefusal::Empty},
    {"Comma", "1,0910", PriceRefusal::Comma},
    {"GroupedNotCleaned", "1,091.0", PriceRefusal::Comma},
    {"SeveralCommas", "1,091,000", PriceRefusal::Comma},
    {"GroupOfTwo", "1,09.50", PriceRefusal::WrongGrouping},
    {"LastGroupShort", "1.093.5,0", PriceRefusal::WrongGrouping},
    {"FirstGroupOfFour", "1093,500.5", PriceRefusal::WrongGrouping},
    {"DecimalMarkTwice", "1,093.50.5", PriceRefusal::WrongGrouping},
    {"BlankGroupOfTwo", "1 09,50", PriceRefusal::WrongGrouping},
    {"ApostropheGroupOfFour", "1'0930.5", PriceRefusal::WrongGrouping},
    {"TwoPricesOnALine", "1.5 1.6", PriceRefusal::BlankInside},
    {"LetterO", "1.O9", PriceRefusal::LetterOrSign},
    {"FullwidthDigits", "\uFF11.\uFF10\uFF19", PriceRefusal::LetterOrSign},
    {"Currency", "$1.09", PriceRefusal::LetterOrSign},
    {"SignOnly", "-", PriceRefusal::LetterOrSign},
    {"SignAfter", "1.09-", PriceRefusal::LetterOrSign},
    {"ExponentAlone", "e5", PriceRefusal::LetterOrSign},
    {"Markup", "<b>1</b>", PriceRefusal::LetterOrSign},
    {"BlankInside", "1 091", PriceRefusal::BlankInside},
    {"SignThenBlank", "- 1", PriceRefusal::BlankInside},
    {"TabInside", "1\t091", PriceRefusal::BlankInside},
    {"NbspAfter", "1.0910" + kNbsp, PriceRefusal::BlankInside},
    {"TabAfterSpaces", "1.0910\t  ", PriceRefusal::BlankInside},
    {"TwoPoints", "1.2.3", PriceRefusal::SeveralPoints},
    {"TwoLines", "1.5\n1.6", PriceRefusal::SeveralLines},
    {"LineSeparator", "1.5\u20281.6", PriceRefusal::SeveralLines},
    {"NextLine", "1.5\u0085", PriceRefusal::SeveralLines},
    {"ZeroWidthSpaceInside", "1\u200B091", PriceRefusal::BlankInside},
    {"LineBreakAfter", "1.5\r\n", PriceRefusal::SeveralLines},
    {"BeyondTheDoubleRange", "2" + std::string(308, '0'), PriceRefusal::TooLarge},
    {"LargeExponent", "1e309", PriceRefusal::TooLarge},
    {"LargeExponentWithSpaces", " 1e309 ", PriceRefusal::TooLarge},
    {"BeyondTheExtendedRange", "1e4999", PriceRefusal::TooLarge},
    {"ExponentTooLong", "1e5000", PriceRefusal::TooLarge},
    {"ExponentTooLongAfterZeros", "0.0001e05000", PriceRefusal::TooLarge},
    {"ExponentTooLongOnZero", "0.000e5000", PriceRefusal::TooManyDigits},
    {"ExponentTooLongBehindManyZeros", "0." + std::string(4800, '0') + "1e5000", PriceRefusal::TooManyDigits},
    {"NegativeExponentTooLong", "1e-00005000", PriceRefusal::TooManyDigits},
};

void PrintTo(const RefusalCase& row, std::ostream* out)
{
    *out << row.name;
}

class WhyNotAPriceTest : public testing::TestWithParam<RefusalCase> {};

// Only ASCII digits count as digits. Fullwidth digits, a currency sign, markup, a sign after the
// number and a sign alone are all LetterOrSign.
TEST_P(WhyNotAPriceTest, Says)
{
    const RefusalCase& row = GetParam();
    EXPECT_EQ(WhyNotAPrice(row.text), row.reason);
    // TryReadPrice must succeed on exactly the rows that have no reason, so the reader and
    // WhyNotAPrice must agree on every text.
    EXPECT_EQ(TryReadPrice(row.text).has_value(), !row.reason) << "refused exactly when the ladder refuses it";
}

INSTANTIATE_TEST_SUITE_P(Texts, WhyNotAPriceTest, testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return info.param.name; });

TEST(RefusalText, SaysWhatIsWrongWithTheFieldOrTheLine)
{
    const struct {
        Refusal refusal;
        std::string text;
    } cases[] = {
        {{PriceRefusal::Empty, 0}, "the field is empty"},
        {{PriceRefusal::Comma, 0}, "the text has a comma; leave out thousands separators"},
        {{PriceRefusal::LetterOrSign, 3}, "line 3 has a letter or sign"},
        {{PriceRefusal::BlankInside, 0}, "the text has a blank or tab inside"},
        {{PriceRefusal::SeveralPoints, 12}, "line 12 has more than one point"},
        {{PriceRefusal::SeveralLines, 0}, "the text has more than one line"},
        {{PriceRefusal::TooLarge, 0}, "the text is too large"},
        {{PriceRefusal::TooManyDigits, 2}, "line 2 has too many digits"},
        {{PriceRefusal::Empty, 5}, "line 5 is empty"},
        {{PriceRefusal::WrongGrouping, 0}, "the text has thousands separators in the wrong places"},
        {{PriceRefusal::WrongGrouping, 4}, "line 4 has thousands separators in the wrong places"},
        {{PriceRefusal::TooLong, 0}, "the text is too long to be prices"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(RefusalText(row.refusal), row.text);
}

}  // namespace
