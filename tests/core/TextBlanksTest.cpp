// Which characters of a copied text are blanks, and where its lines end.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/TextBlanks.h"

using namespace vantrel;

namespace {

struct TrimCase {
    std::string name;
    std::string text;
    std::string trimmed;
};

void PrintTo(const TrimCase& row, std::ostream* out)
{
    *out << row.name;
}

// Only the ends are trimmed, and only of these characters. A zero-width space inside stays, and a
// left-to-right mark, though also invisible, is not treated as a blank.
const TrimCase kTrimCases[] = {
    {"Nothing", "1.5", "1.5"},
    {"SpacesAndTabs", " \t1.5\t ", "1.5"},
    {"NoBreakSpace", "\u00A01.5\u00A0", "1.5"},
    {"FigureSpace", "\u20071.5\u2007", "1.5"},
    {"ThinSpace", "\u20091.5\u2009", "1.5"},
    {"HairSpace", "\u200A1.5\u200A", "1.5"},
    {"ZeroWidthSpace", "\u200B1.5\u200B", "1.5"},
    {"NarrowNoBreakSpace", "\u202F1.5\u202F", "1.5"},
    {"WordJoiner", "\u20601.5\u2060", "1.5"},
    {"IdeographicSpace", "\u30001.5\u3000", "1.5"},
    {"ByteOrderMark", "\uFEFF1.5\uFEFF", "1.5"},
    {"AllOfThemMixed", "\uFEFF \u200B\u30001.5\u2060\t\u00A0", "1.5"},
    {"InsideStays", "1\u200B5", "1\u200B5"},
    {"OtherFormatCharactersStay", "\u200E1.5", "\u200E1.5"},
    {"OnlyBlanks", "\u200B \uFEFF", ""},
};

class TrimBlanksTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimBlanksTest, Trims)
{
    EXPECT_EQ(TrimBlanks(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Texts, TrimBlanksTest, testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return info.param.name; });

TEST(HasBlank, FindsAnyBlankAnywhere)
{
    EXPECT_FALSE(HasBlank("1.5"));
    EXPECT_TRUE(HasBlank("1 5"));
    // Unlike trimming, HasBlank looks at the whole text, and it counts a zero-width space as a
    // blank.
    EXPECT_TRUE(HasBlank("1\u200B5"));
    EXPECT_TRUE(HasBlank("1.5\u3000"));
}

struct LineEndCase {
    std::string name;
    std::string text;
    // at is a byte offset into the UTF-8 text, or npos when there is no line end; size is the line
    // end's length in bytes.
    std::size_t at;
    std::size_t size;
};

void PrintTo(const LineEndCase& row, std::ostream* out)
{
    *out << row.name;
}

// Line ends are matched as whole UTF-8 sequences. A CR LF pair is one end of 2 bytes, U+0085 takes
// 2 bytes, and U+2028 and U+2029 take 3. In FirstOfSeveral the two characters before the separator
// take 2 and 3 bytes, so the separator starts at byte 5 and is found before the later line feed.
// LookalikeBytes holds a 0x85 byte after 0xC5 and the two bytes U+2026 shares with U+2028; neither
// is a line end.
const LineEndCase kLineEndCases[] = {
    {"OneLine", "1.5", std::string::npos, 0},
    {"LineFeed", "1.5\n1.6", 3, 1},
    {"CarriageReturn", "1.5\r1.6", 3, 1},
    {"CarriageReturnLineFeed", "1.5\r\n1.6", 3, 2},
    {"NextLine", "1.5\u00851.6", 3, 2},
    {"LineSeparator", "1.5\u20281.6", 3, 3},
    {"ParagraphSeparator", "1.5\u20291.6", 3, 3},
    {"FirstOfSeveral", "\u00E9\u2026\u20281\n", 5, 3},
    {"LookalikeBytesAreNoEnd", "\u0145\u2026\u00C2", std::string::npos, 0},
};

class FindLineEndTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(FindLineEndTest, Finds)
{
    const LineEnd end = FindLineEnd(GetParam().text);
    EXPECT_EQ(end.at, GetParam().at);
    EXPECT_EQ(end.size, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Texts, FindLineEndTest, testing::ValuesIn(kLineEndCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
