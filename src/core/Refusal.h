#pragma once

// Why a text is no price, in words a trader reads at a glance: the entry
// field refuses an Add of such a text and says which of these it is.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

enum class PriceRefusal {
    Empty,          // nothing but blanks
    Comma,          // a comma that is neither the decimal mark nor in a grouping ("1,091,000")
    WrongGrouping,  // thousands separators in the wrong places ("1,09.50")
    LetterOrSign,   // a letter, a sign out of place, any other character
    BlankInside,    // a blank or a tab between the characters of the price
    SeveralPoints,  // more than one decimal point
    SeveralLines,   // a line break
    TooLarge,       // beyond the range a price can hold
    TooManyDigits,  // an exponent longer than the number grammar reads, or more than the field takes
    TooLong,        // a paste longer than any column of prices
};

// Why `text` is no price (TryReadPrice fails on it), or nothing when it is one.
std::optional<PriceRefusal> WhyNotAPrice(std::string_view text);

// A refused text and where it came from: the field (line 0) or a line of a
// pasted column, counted from 1.
struct Refusal {
    PriceRefusal reason = PriceRefusal::Empty;
    int line = 0;
};

// The reason in plain words, without a full stop: "the text has a comma; leave
// out thousands separators", "line 3 has a letter or sign", "line 5 is empty".
std::string RefusalText(const Refusal& refusal);

}  // namespace vantrel
