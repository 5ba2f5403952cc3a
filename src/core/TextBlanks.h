#pragma once

// Blanks as a trader's copied text holds them: spaces, tabs and the
// non-breaking spaces of web pages and of numbers grouped by thin spaces.
// Texts are UTF-8.

#include <array>
#include <string_view>

namespace vantrel {

inline constexpr std::array<std::string_view, 5> kBlanks = {" ", "\t", "\u00A0", "\u2007", "\u202F"};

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

}  // namespace vantrel
