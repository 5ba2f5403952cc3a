#pragma once

// Blanks and line ends as a trader's copied text holds them: spaces, tabs,
// the non-breaking spaces of web pages and of numbers grouped by thin spaces,
// and the invisible characters that web pages and editors leave around a
// copied word. Texts are UTF-8.

#include <array>
#include <string_view>

namespace vantrel {

inline constexpr std::array<std::string_view, 11> kBlanks = {
    " ",      "\t",
    "\u00A0",  // no-break space
    "\u2007",  // figure space
    "\u2009",  // thin space
    "\u200A",  // hair space
    "\u200B",  // zero-width space
    "\u202F",  // narrow no-break space
    "\u2060",  // word joiner
    "\u3000",  // ideographic space
    "\uFEFF",  // byte-order mark
};

// The length of the blank that `text` starts with, or 0.
inline std::size_t BlankAtStart(std::string_view text)
{
    for (const std::string_view blank : kBlanks)
        if (text.starts_with(blank))
            return blank.size();
    return 0;
}

inline std::size_t BlankAtEnd(std::string_view text)
{
    for (const std::string_view blank : kBlanks)
        if (text.ends_with(blank))
            return blank.size();
    return 0;
}

inline std::string_view TrimBlanks(std::string_view text)
{
    while (const std::size_t size = BlankAtStart(text))
        text.remove_prefix(size);
    while (const std::size_t size = BlankAtEnd(text))
        text.remove_suffix(size);
    return text;
}

inline bool HasBlank(std::string_view text)
{
    for (; !text.empty(); text.remove_prefix(1))
        if (BlankAtStart(text) > 0)
            return true;
    return false;
}

// Where the first line of a text ends, and how long its line end is: "\r\n",
// "\n", "\r", the next-line character U+0085, and the line and paragraph
// separators U+2028 and U+2029 that word processors copy. `at` is npos when
// the text is one line.
struct LineEnd {
    std::size_t at = std::string_view::npos;
    std::size_t size = 0;
};

inline LineEnd FindLineEnd(std::string_view text)
{
    // The lead bytes of the multi-byte ends, so that the search stops at
    // characters only; a valid UTF-8 text has them at a character's start.
    for (std::size_t at = text.find_first_of("\r\n\xC2\xE2"); at != std::string_view::npos;
         at = text.find_first_of("\r\n\xC2\xE2", at + 1)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("\r\n"))
            return {at, 2};
        if (rest[0] == '\r' || rest[0] == '\n')
            return {at, 1};
        if (rest.starts_with("\u0085"))
            return {at, 2};
        if (rest.starts_with("\u2028") || rest.starts_with("\u2029"))
            return {at, 3};
    }
    return {};
}

}  // namespace vantrel
