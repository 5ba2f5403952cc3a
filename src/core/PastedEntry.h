#pragma once

// What a paste into the entry field becomes. Prices copied from a web page, a
// spreadsheet or a broker's export come with blanks around them, a comma for
// the decimal mark, grouped thousands, or as a column of one price per line;
// typed keys go through EntryFilter.h instead.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Refusal.h"

namespace vantrel {

// Blanks at either end dropped (TextBlanks.h: tabs, no-break and thin spaces,
// and the invisible characters of web pages among them); a decimal comma or a
// grouping of thousands read as PriceMarks.h says. A text whose marks say
// nothing sure ("1,09.50", "1,091,000") stays, so that the Add refuses it and
// says why. UTF-8.
std::string CleanPastedText(std::string_view text);

// More than any column of prices needs: a longer paste is refused whole
// before anything of it is copied, so that a paste costs little whatever its
// size.
inline constexpr std::size_t kLongestPaste = 64 * 1024;  // bytes of UTF-8
inline constexpr std::size_t kMostPastedLines = 4096;

// Whether a paste of `units` code units, of UTF-8 or UTF-16, is longer than
// kLongestPaste allows. A UTF-16 unit is at least one byte of UTF-8, so a
// paste can be judged by this before any copy of it is made.
inline bool PasteTooLong(std::size_t units)
{
    return units > kLongestPaste;
}

struct PastedEntry {
    enum class Kind {
        Text,     // one line: `text` goes into the field
        Column,   // two or more lines that are prices: `prices` are added, the first first
        Refused,  // a column with a line that is no price, or a paste too long: nothing is added
    };
    Kind kind = Kind::Text;
    std::string text;
    std::vector<std::string> prices;
    Refusal refusal;
};

// A paste of at most one non-empty line (blank lines left out) is that line,
// cleaned; two or more non-empty lines are a column, each line cleaned, and a
// price each, or refused for the first that is not. Inside a column, an empty
// line is a missing price and refuses it too; empty lines before its first
// and after its last price are left out. Lines end as FindLineEnd says.
PastedEntry ReadPaste(std::string_view pasted);

}  // namespace vantrel
