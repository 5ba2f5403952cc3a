/*
 * Builds the texts the user reads for the program's errors: one fixed text for each floating point
 * kind, the quoted text for a conversion, and the error box's closing full stop.
 */
#include "core/Errors.h"

namespace vantrel {
namespace {

std::string_view TextOf(FloatingPointError::Kind kind)
{
    switch (kind) {
    case FloatingPointError::Kind::InvalidOperation: return kInvalidOperationText;
    case FloatingPointError::Kind::DivisionByZero: return kDivisionByZeroText;
    case FloatingPointError::Kind::Overflow: return kOverflowText;
    }
    // Reached only for a value outside the three kinds, which falls back to the invalid-operation
    // text.
    return kInvalidOperationText;
}

}  // namespace

FloatingPointError::FloatingPointError(Kind kind) : ProgramError(std::string(TextOf(kind))), kind_(kind) {}

ConversionError::ConversionError(std::string_view text)
    : ProgramError("'" + std::string(text) + "' is not a valid floating point value")
{
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace vantrel
