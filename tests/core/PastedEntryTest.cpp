// What a paste into the entry field becomes, and why a text is no price.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/EntryFilter.h"
#include "core/NumberText.h"
#include "core/PastedEntry.h"
#include "core/Refusal.h"

using namespace vantrel;

namespace {

const std::string kNbsp = "\u00A0";

// --- One pasted line, cleaned as it goes into the field ------------------------------

struct CleanCase {
    std::string name;
    std::string pasted;
    std::string cleaned;
};

const CleanCase kCleanCases[] = {
    {"Plain", "1.0910", "1.0910"},
    {"BlanksAround", "  1.0910 ", "1.0910"},
    {"TabsAround", "\t1.0910\t", "1.0910"},
    {"NonBreakingSpaceAfter", "1.0910" + kNbsp, "1.0910"},
    {"NarrowAndFigureSpacesAround", "\u202F1.0910\u2007", "1.0910"},
    {"MixedBlanksAround", kNbsp + "\t 1.0910 \t" + kNbsp, "1.0910"},
    {"CommaDecimal", "1,0910", "1.0910"},
    {"CommaDecimalWithBlanks", "\t1,0910" + kNbsp, "1.0910"},
    {"LeadingComma", ",5", ".5"},
    {"CommaWithPointStays", "1,091.0", "1,091.0"},
    {"PointWithCommaStays", "1.091,0", "1.091,0"},
    {"TwoCommasStay", "1,091,000", "1,091,000"},
    {"BlankInsideStays", "1 091" + kNbsp + "5", "1 091" + kNbsp + "5"},
    {"OnlyBlanks", " \t" + kNbsp, ""},
    {"Empty", "", ""},
    {"LettersUntouched", " abc ", "abc"},
};

void PrintTo(const CleanCase& row, std::ostream* out)
{
    *out << row.name;
}

class CleanPastedTextTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanPastedTextTest, Cleans)
{
    EXPECT_EQ(CleanPastedText(GetParam().pasted), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(Pastes, CleanPastedTextTest, testing::ValuesIn(kCleanCases),
                         [](const auto& info) { return info.param.name; });

// --- Whole pastes: a line, a column, a column with a line that is no price ----------

struct PasteCase {
    std::string name;
    std::string pasted;
    PastedEntry::Kind kind;
    std::string text;                 // Text
    std::vector<std::string> prices;  // Column
    Refusal refusal;                  // Refused
};

using Kind = PastedEntry::Kind;

std::string Lines(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

const std::vector<std::string> kTen = {"1.0901", "1.0902", "1.0903", "1.0904", "1.0905",
                                       "1.0906", "1.0907", "1.0908", "1.0909", "1.0910"};

const PasteCase kPasteCases[] = {
    {"OneLine", "1.0910", Kind::Text, "1.0910", {}, {}},
    {"SpreadsheetCell", "1.0910\r\n", Kind::Text, "1.0910", {}, {}},
    {"OneLineAmongBlankLines", "\n \n1,5\t\n\n", Kind::Text, "1.5", {}, {}},
    {"OneLineNoPriceGoesInAsItIs", "1,091.0\n", Kind::Text, "1,091.0", {}, {}},
    {"NothingButLineBreaks", "\r\n\n", Kind::Text, "", {}, {}},
    {"TwoLines", "1.5\n1.6", Kind::Column, "", {"1.5", "1.6"}, {}},
    {"TwoLinesCleaned", "\t1,5" + kNbsp + "\r\n 1.6 \r\n", Kind::Column, "", {"1.5", "1.6"}, {}},
    {"TenLinesFirstFirst", Lines(kTen, "\n"), Kind::Column, "", kTen, {}},
    {"TenLinesOldMacLineEnds", Lines(kTen, "\r"), Kind::Column, "", kTen, {}},
    {"BlankLinesBetween", "1\n\n \n2\n", Kind::Column, "", {"1", "2"}, {}},
    {"BadLineAmongGood", "1.5\n1.6\n1.O7\n1.8\n", Kind::Refused, "", {}, {PriceRefusal::LetterOrSign, 3}},
    {"BadLineCountsBlankLines", "1.5\n\n1,091.5\n", Kind::Refused, "", {}, {PriceRefusal::Comma, 3}},
    {"FirstBadLineNamed", "x\n1\ny\n", Kind::Refused, "", {}, {PriceRefusal::LetterOrSign, 1}},
    {"CellsOfARowAreNoColumn", "1.5\t1.6\n1.7\n", Kind::Refused, "", {}, {PriceRefusal::BlankInside, 1}},
    {"LineLongerThanTheField",
     "1\n1." + std::string(std::size_t(kEntryMaxLength) - 1, '0'),
     Kind::Refused,
     "",
     {},
     {PriceRefusal::TooManyDigits, 2}},
};

void PrintTo(const PasteCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReadPasteTest : public testing::TestWithParam<PasteCase> {};

TEST_P(ReadPasteTest, Reads)
{
    const PasteCase& row = GetParam();
    const PastedEntry entry = ReadPaste(row.pasted);
    ASSERT_EQ(entry.kind, row.kind);
    switch (row.kind) {
    case Kind::Text: EXPECT_EQ(entry.text, row.text); break;
    case Kind::Column: EXPECT_EQ(entry.prices, row.prices); break;
    case Kind::Refused:
        EXPECT_EQ(entry.refusal.reason, row.refusal.reason);
        EXPECT_EQ(entry.refusal.line, row.refusal.line);
        EXPECT_TRUE(entry.prices.empty()) << "nothing of a refused column goes in";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Pastes, ReadPasteTest, testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return info.param.name; });

// --- Why a text is no price -----------------------------------------------------------

struct RefusalCase {
    std::string name;
    std::string text;
    std::optional<PriceRefusal> reason;
};

const RefusalCase kRefusalCases[] = {
    {"Price", "1.0910", std::nullopt},
    {"PriceWithSpaces", " 1.0910 ", std::nullopt},
    {"Point", ".", std::nullopt},
    {"Empty", "", PriceRefusal::Empty},
    {"OnlySpaces", "   ", PriceRefusal::Empty},
    {"OnlyTabAndNbsp", "\t" + kNbsp, PriceRefusal::Empty},
    {"Comma", "1,0910", PriceRefusal::Comma},
    {"ThousandsGrouping", "1,091.0", PriceRefusal::Comma},
    {"SeveralCommas", "1,091,000", PriceRefusal::Comma},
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
    {"LineBreakAfter", "1.5\r\n", PriceRefusal::SeveralLines},
    {"BeyondTheDoubleRange", "2" + std::string(308, '0'), PriceRefusal::TooLarge},
    {"LargeExponent", "1e309", PriceRefusal::TooLarge},
    {"LargeExponentWithSpaces", " 1e309 ", PriceRefusal::TooLarge},
    {"BeyondTheExtendedRange", "1e4999", PriceRefusal::TooLarge},
    {"ExponentTooLong", "1e5000", PriceRefusal::TooManyDigits},
    {"NegativeExponentTooLong", "1e-00005000", PriceRefusal::TooManyDigits},
};

void PrintTo(const RefusalCase& row, std::ostream* out)
{
    *out << row.name;
}

class WhyNotAPriceTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(WhyNotAPriceTest, Says)
{
    const RefusalCase& row = GetParam();
    EXPECT_EQ(WhyNotAPrice(row.text), row.reason);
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
    };
    for (const auto& row : cases)
        EXPECT_EQ(RefusalText(row.refusal), row.text);
}

}  // namespace
