#pragma once

// The filter on characters typed into the entry field.

#include <string_view>

namespace vantrel {

inline constexpr char kEnterKey = 13;
inline constexpr char kBackspaceKey = 8;
inline constexpr char kDroppedKey = 0;

// Returns the character that reaches the field, or kDroppedKey. Enter and
// Backspace pass unchanged (the caller adds the entry on Enter first); ","
// becomes "."; a digit or "." passes only if the field's text with it appended
// at the end still parses as a number; everything else is dropped.
char FilterEntryKey(std::string_view fieldText, char key);

}  // namespace vantrel
