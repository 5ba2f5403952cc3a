#pragma once

// What a paste into the entry field becomes. Prices copied from a web page, a
// spreadsheet or a broker's export come with blanks around them, a comma for
// the decimal mark, or as a column of one price per line; typed keys go
// through EntryFilter.h instead.

#include <string>
#include <string_view>
#include <vector>

#include "core/Refusal.h"

namespace vantrel {

// Blanks at either end dropped, tabs and non-breaking spaces (U+00A0,
// U+2007, U+202F) counted as blanks; a single comma in a text with no point
// becomes the decimal point, as a typed comma does. A comma beside a point
// ("1,091.5") stays, so that the Add refuses it and says why. UTF-8.
std::string CleanPastedText(std::string_view text);

struct PastedEntry {
    enum class Kind {
        Text,     // one line: `text` goes into the field
        Column,   // two or more lines that are prices: `prices` are added, the first first
        Refused,  // two or more lines, one of which is no price: nothing is added
    };
    Kind kind = Kind::Text;
    std::string text;
    std::vector<std::string> prices;
    Refusal refusal;
};

// A paste of at most one non-empty line (blank lines left out) is that line,
// cleaned; two or more non-empty lines are a column, each line cleaned, and a
// price each, or refused for the first that is not. Lines end at "\n",
// "\r\n" or "\r".
PastedEntry ReadPaste(std::string_view pasted);

}  // namespace vantrel
