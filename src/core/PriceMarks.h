#pragma once

// The marks inside a price as traders write them: a comma for the decimal
// point, and thousands grouped by commas, points, blanks or apostrophes. The
// one place that says what a comma means, for typed keys, pastes and the
// reasons of a refusal alike. Texts are UTF-8.

#include <string>
#include <string_view>

namespace vantrel {

// A typed comma is the decimal point; every other key stays as it is.
char TypedMark(char key);

struct MarksReading {
    enum class Kind {
        Plain,         // no comma and no grouping: the text as it stands
        DecimalComma,  // one comma and no point: the comma is the decimal mark
        Grouped,       // grouped thousands, read without the grouping
        Misplaced,     // grouped, but not in threes after the first group
        StrayComma,    // any other comma: several, say, with no point
    };
    Kind kind = Kind::Plain;
    // For DecimalComma and Grouped: the price with "." as its decimal mark
    // and no grouping.
    std::string text;
};

// What the marks of a price (blanks at either end already dropped) say. A
// grouping is read only where it is unambiguous: two kinds of mark, the last
// of them the one decimal mark ("," or "."), the groups before it separated by
// one other mark (",", ".", a blank, a no-break or thin space, an apostrophe),
// the first group of one to three digits and every other of exactly three.
// "1,093.50", "1.093,50", "1 093,50" and "1'093.50" are 1093.50; "1,093" is
// 1.093; "1,09.50" and "1.093.5,0" are Misplaced.
MarksReading ReadMarks(std::string_view text);

}  // namespace vantrel
