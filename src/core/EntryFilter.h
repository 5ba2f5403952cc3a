#pragma once

// The filter on characters typed into the entry field.

#include <string_view>

namespace vantrel {

inline constexpr char kEnterKey = 13;
inline constexpr char kBackspaceKey = 8;
inline constexpr char kDroppedKey = 0;

// The longest text the entry field takes, typed or pasted; a longer paste is
// cut there. Far above any price: the longest text the display format writes
// for a double (-1.8e308 in full, 310 characters) fits three times. Without
// a limit a paste of megabytes costs hundreds of megabytes in the field's
// text layout and undo history, and a memory limit ends the session.
inline constexpr int kEntryMaxLength = 1024;

// Returns the character that reaches the field, or kDroppedKey. Enter and
// Backspace pass unchanged (the entry is added once Enter has reached the
// field); "," becomes "."; a digit or "." passes only if the field's text with
// it appended at the end still parses as a number; everything else is
// dropped. `fieldText` leaves out a selection, which the key replaces.
char FilterEntryKey(std::string_view fieldText, char key);

}  // namespace vantrel
