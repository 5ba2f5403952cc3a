#pragma once

// The program's own errors. Their texts are what the user reads in the error
// box, so they stand here once.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kInvalidOperationText = "Invalid floating point operation";
inline constexpr std::string_view kDivisionByZeroText = "Floating point division by zero";
inline constexpr std::string_view kOverflowText = "Floating point overflow";
// Told for memory run out, in place of the library's own words.
inline constexpr std::string_view kOutOfMemoryText = "Vantrel ran out of memory";

// Base of every error that the general error handler reports.
class ProgramError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FloatingPointError : public ProgramError {
public:
    enum class Kind { InvalidOperation, DivisionByZero, Overflow };
    explicit FloatingPointError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A text outside the number grammar: "'%s' is not a valid floating point value".
class ConversionError : public ProgramError {
public:
    explicit ConversionError(std::string_view text);
};

// The text the error box shows for an error's message: a "." is appended when
// the message is not empty and its last character's code is above that of ".".
std::string ErrorBoxText(std::string_view message);

}  // namespace vantrel
