// What a paste into the entry field becomes.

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

// Kept as a std::string so rows can write "1.0910" + kNbsp: the string's operator+ joins a literal
// to it, where two bare literals could not be added.
const std::string kNbsp = "\u00A0";

// --- One pasted line, cleaned as it goes into the field ------------------------------

struct CleanCase {
    std::string name;
    std::string pasted;
    std::string cleaned;
};

// Each row is one line through CleanPastedText. Blanks of many kinds, zero-width characters and a
// byte order mark come off both ends only, and letters are kept. A lone comma becomes the point.
// Thousands marks go only when they form whole groups of three before a different decimal mark: in
// "1.093,50" the last mark is a comma, so it is the decimal and the points are group marks, giving
// "1093.50". Where the grouping is in doubt ("1,09.50", "1,091,000", "1 093") the text passes
// unchanged.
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
    {"EnglishGrouping", "1,093.50", "1093.50"},
    {"GermanGrouping", "1.093,50", "1093.50"},
    {"FrenchGroupingByNoBreakSpace", "1" + kNbsp + "093,50", "1093.50"},
    {"FrenchGroupingByNarrowNoBreakSpace", "1\u202F093,50", "1093.50"},
    {"GroupingBySpace", "12 345 678.5", "12345678.5"},
    {"SwissGrouping", "1'093.50", "1093.50"},
    {"SwissGroupingByTypographicApostrophe", "1\u2019093.50", "1093.50"},
    {"GroupingWithSign", "-1,093.5", "-1093.5"},
    {"GroupingWithEmptyFraction", "1,093.", "1093."},
    {"SingleCommaStaysDecimal", "1,093", "1.093"},
    {"GroupOfTwoStays", "1,09.50", "1,09.50"},
    {"ShortLastGroupStays", "1.093.5,0", "1.093.5,0"},
    {"TwoCommasStay", "1,091,000", "1,091,000"},
    {"SpaceGroupingWithoutDecimalStays", "1 093", "1 093"},
    {"BlankInsideStays", "1 091" + kNbsp + "5", "1 091" + kNbsp + "5"},
    {"OnlyBlanks", " \t" + kNbsp, ""},
    {"Empty", "", ""},
    {"LettersUntouched", " abc ", "abc"},
    {"ZeroWidthSpacesAround", "\u200B1.0910\u200B", "1.0910"},
    {"ThinAndHairSpacesAround", "\u20091.0910\u200A", "1.0910"},
    {"IdeographicSpaceAround", "\u30001.0910\u3000", "1.0910"},
    {"WordJoinerAround", "\u20601.0910\u2060", "1.0910"},
    {"ByteOrderMarkBefore", "\uFEFF1.0910", "1.0910"},
    {"InvisiblesAroundGrouping", "\uFEFF\u200B1,093.50\u2060", "1093.50"},
};

// GoogleTest finds this overload by argument-dependent lookup. A failure then shows the row's name
// instead of its strings, whose invisible characters would print only as escaped bytes.
void PrintTo(const CleanCase& row, std::ostream* out)
{
    *out << row.name;
}

class CleanPastedTextTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanPastedTextTest, Cleans)
{
    EXPECT_EQ(CleanPastedText(GetParam().pasted), GetParam().cleaned);
}

// The row names become the test names, so each must be unique and made only of letters, digits and
// underscores, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Pastes, CleanPastedTextTest, testing::ValuesIn(kCleanCases),
                         [](const auto& info) { return info.param.name; });

// --- Whole pastes: a line, a column, a column with a line that is no price ----------

struct PasteCase {
    std::string name;
    std::string pasted;
    // The kind also decides which one of the three fields below the test compares; the other two
    // are not checked.
    PastedEntry::Kind kind;
    std::string text;                 // Text
    std::vector<std::string> prices;  // Column
    Refusal refusal;                  // Refused
};

using Kind = PastedEntry::Kind;

// Every line gets the ending, the last one included, so the paste ends with a line break. Passing
// "\r" gives lone carriage returns, which still end lines.
std::string Lines(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The ten prices are all different, so a column read back in another order or with a line lost
// fails the vector comparison.
const std::vector<std::string> kTen = {"1.0901", "1.0902", "1.0903", "1.0904", "1.0905",
                                       "1.0906", "1.0907", "1.0908", "1.0909", "1.0910"};

const PasteCase kPasteCases[] = {
    {"OneLine", "1.0910", Kind::Text, "1.0910", {}, {}},
    {"SpreadsheetCell", "1.0910\r\n", Kind::Text, "1.0910", {}, {}},
    {"OneLineAmongBlankLines", "\n \n1,5\t\n\n", Kind::Text, "1.5", {}, {}},
    {"OneLineNoPriceGoesInAsItIs", "1,09.50\n", Kind::Text, "1,09.50", {}, {}},
    {"NothingButLineBreaks", "\r\n\n", Kind::Text, "", {}, {}},
    {"TwoLines", "1.5\n1.6", Kind::Column, "", {"1.5", "1.6"}, {}},
    {"TwoLinesCleaned", "\t1,5" + kNbsp + "\r\n 1.6 \r\n", Kind::Column, "", {"1.5", "1.6"}, {}},
    {"TenLinesFirstFirst", Lines(kTen, "\n"), Kind::Column, "", kTen, {}},
    {"TenLinesOldMacLineEnds", Lines(kTen, "\r"), Kind::Column, "", kTen, {}},
    {"GapInsideIsAMissingPrice", "1\n\n2\n", Kind::Refused, "", {}, {PriceRefusal::Empty, 2}},
    {"BlankLineInsideIsAGap", "1\n2\n \t\n3", Kind::Refused, "", {}, {PriceRefusal::Empty, 3}},
    {"TenRowsGapAtRowFive",
     "1.1\n1.2\n1.3\n1.4\n\n1.6\n1.7\n1.8\n1.9\n2.0\n",
     Kind::Refused,
     "",
     {},
     {PriceRefusal::Empty, 5}},
    {"GapsBeforeAndAfterLeftOut", "\n \r\n1\n2\n\n\t\n", Kind::Column, "", {"1", "2"}, {}},
    {"BadLineAmongGood", "1.5\n1.6\n1.O7\n1.8\n", Kind::Refused, "", {}, {PriceRefusal::LetterOrSign, 3}},
    {"BadLineCountsBlankLines", "\n\n1.5\n1,09.5\n", Kind::Refused, "", {}, {PriceRefusal::WrongGrouping, 4}},
    {"BadLineBeforeAGap", "1.5\nx\n\n1.6", Kind::Refused, "", {}, {PriceRefusal::LetterOrSign, 2}},
    {"BrokersColumn", "1,093.50\n1,094.25\n1,101.00\n", Kind::Column, "", {"1093.50", "1094.25", "1101.00"}, {}},
    {"GermanColumn", "1.093,50\r\n1.094,25\r\n", Kind::Column, "", {"1093.50", "1094.25"}, {}},
    {"FrenchColumn", "1\u202F093,50\n1" + kNbsp + "094,25\n", Kind::Column, "", {"1093.50", "1094.25"}, {}},
    {"WrongGroupingInAColumn", "1,093.50\n1,09.50\n", Kind::Refused, "", {}, {PriceRefusal::WrongGrouping, 2}},
    {"LineSeparatorsEndLines", "1.5\u20281.6\u20291.7\u00851.8", Kind::Column, "", {"1.5", "1.6", "1.7", "1.8"}, {}},
    {"InvisiblesAroundEachLine", "\u200B1.5\uFEFF\n\u30001.6\u2060\n", Kind::Column, "", {"1.5", "1.6"}, {}},
    {"LongestPasteStillRead", std::string(kLongestPaste - 2, ' ') + "1\n", Kind::Text, "1", {}, {}},
    {"LongerThanAnyColumn", std::string(kLongestPaste, ' ') + "1\n", Kind::Refused, "", {}, {PriceRefusal::TooLong, 0}},
    {"MostLinesStillRead", std::string(kMostPastedLines - 1, '\n') + "1", Kind::Text, "1", {}, {}},
    {"MoreLinesThanAnyColumn",
     std::string(kMostPastedLines, '\n') + "1",
     Kind::Refused,
     "",
     {},
     {PriceRefusal::TooLong, 0}},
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
    // ASSERT rather than EXPECT: on a wrong kind the test stops here, so the switch compares only
    // the field the reader was meant to fill.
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

}  // namespace
