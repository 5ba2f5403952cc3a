// What a comma, a point and a grouping of thousands mean inside a price.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/PriceMarks.h"

using namespace vantrel;

namespace {

using Kind = MarksReading::Kind;

struct MarksCase {
    std::string name;
    std::string text;
    Kind kind;
    std::string price;  // DecimalComma, Grouped
};

void PrintTo(const MarksCase& row, std::ostream* out)
{
    *out << row.name;
}

// One comma and no other mark is DecimalComma, even before three digits ("1,093" is 1.093). Marks
// in groups of three, with a first group of one to three digits and ended by a different decimal
// mark, are Grouped, and the group marks are removed; an empty fraction as in "1,093." still
// counts. A group mark that breaks this pattern is Misplaced. Several commas with no point, or a
// comma next to an exponent, are StrayComma. The other rows here, letters included, are Plain.
const MarksCase kMarksCases[] = {
    {"Plain", "1.0910", Kind::Plain, ""},
    {"PlainLetters", "abc", Kind::Plain, ""},
    {"SeveralPointsArePlain", "1.093.500", Kind::Plain, ""},
    {"SpacesWithoutDecimalMark", "1 093 500", Kind::Plain, ""},
    {"ApostropheWithoutDecimalMark", "1'093", Kind::Plain, ""},
    {"DecimalComma", "1,0910", Kind::DecimalComma, "1.0910"},
    {"SingleCommaBeforeThreeDigits", "1,093", Kind::DecimalComma, "1.093"},
    {"LeadingComma", ",5", Kind::DecimalComma, ".5"},
    {"English", "1,093.50", Kind::Grouped, "1093.50"},
    {"EnglishMillions", "12,345,678.9", Kind::Grouped, "12345678.9"},
    {"German", "1.093,50", Kind::Grouped, "1093.50"},
    {"GermanMillions", "1.234.567,8", Kind::Grouped, "1234567.8"},
    {"FrenchNoBreakSpace", "1\u00A0093,50", Kind::Grouped, "1093.50"},
    {"FrenchNarrowNoBreakSpace", "1\u202F093,50", Kind::Grouped, "1093.50"},
    {"ThinSpace", "1\u2009093.50", Kind::Grouped, "1093.50"},
    {"Space", "1 093,50", Kind::Grouped, "1093.50"},
    {"Swiss", "1'093.50", Kind::Grouped, "1093.50"},
    {"SwissTypographic", "1\u2019093.50", Kind::Grouped, "1093.50"},
    {"Negative", "-1,093.50", Kind::Grouped, "-1093.50"},
    {"NoFractionDigits", "1,093.", Kind::Grouped, "1093."},
    {"GroupOfTwo", "1,09.50", Kind::Misplaced, ""},
    {"LastGroupOfOne", "1.093.5,0", Kind::Misplaced, ""},
    {"FirstGroupOfFour", "1093,500.5", Kind::Misplaced, ""},
    {"EmptyFirstGroup", ",093.5", Kind::Misplaced, ""},
    {"DecimalMarkAmongGroups", "1,093.500,5", Kind::Misplaced, ""},
    {"MixedGroupMarks", "1,093'500.5", Kind::Misplaced, ""},
    {"TwoPricesOnALine", "1.5 1.6", Kind::Plain, ""},
    {"TwoCommaPricesOnALine", "1,5 1,6", Kind::StrayComma, ""},
    {"SeveralCommas", "1,091,000", Kind::StrayComma, ""},
    {"CommaAndExponent", "1,093.5e3", Kind::StrayComma, ""},
};

class ReadMarksTest : public testing::TestWithParam<MarksCase> {};

TEST_P(ReadMarksTest, Reads)
{
    const MarksCase& row = GetParam();
    const MarksReading reading = ReadMarks(row.text);
    EXPECT_EQ(reading.kind, row.kind);
    // The text is compared for every row, so Plain, Misplaced and StrayComma must leave it empty.
    EXPECT_EQ(reading.text, row.price);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadMarksTest, testing::ValuesIn(kMarksCases),
                         [](const auto& info) { return info.param.name; });

TEST(TypedMark, ACommaIsThePointAndNothingElseChanges)
{
    EXPECT_EQ(TypedMark(','), '.');
    // Only the comma is turned into the point; the point, digits, blank, apostrophe and exponent
    // letter pass through as typed.
    for (const char key : {'.', '5', ' ', '\'', 'e'})
        EXPECT_EQ(TypedMark(key), key);
}

}  // namespace
