#pragma once

// How numbers become text and text becomes numbers, everywhere in the
// program. The decimal separator is always "." and no thousands separator is
// ever written or accepted; nothing here looks at the desktop's locale.

#include <optional>
#include <string>
#include <string_view>

#include "numeric/Extended.h"

namespace vantrel {

// A price's display text under the pattern "#.####": at most four decimals,
// rounded half away from zero on the value's 18-significant-digit expansion;
// no "0" before the point, no trailing zeros, the empty text for anything that
// rounds to zero; "1.5E19" style from 1E18 on; "NAN", "INF", "-INF".
// A signalling NaN raises FloatingPointError(InvalidOperation).
std::string FormatPrice(double value);

// Reading an exponent stops taking digits once it has reached this value; a
// further digit is left over and makes the text fail.
inline constexpr long long kExponentDigitLimit = 500;

// How the number grammar reads a text: optional spaces, an optional sign,
// digits with an optional "." (at least one of the two), an optional exponent,
// optional spaces. The one reading of the grammar: the parse takes its value
// from it, and the reasons for a refused text (Refusal.h) its shape.
struct NumberScan {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool hasMantissa = false;   // digits or a "." were read
    long long exponent = 0;     // as read, at most kExponentDigitLimit in size
    bool exponentCut = false;   // digits of the exponent were left over
    bool readToTheEnd = false;  // nothing but the grammar's own characters
};
NumberScan ScanNumber(std::string_view text);

// Reads a number text under the grammar of ScanNumber. The value is correctly
// rounded to Extended. Returns nothing for a text outside the grammar, with
// an exponent cut short, or beyond the Extended range.
std::optional<Extended> TryParseNumber(std::string_view text);

// As TryParseNumber, but a failure raises ConversionError naming the text.
Extended ParseNumber(std::string_view text);

// A parsed value as the double that is stored; nothing when it lies beyond
// the double range (a tiny value becomes zero or subnormal instead).
std::optional<double> TryStoreAsDouble(Extended value);

// A text as the price the ladder holds: TryParseNumber, then TryStoreAsDouble.
// Nothing for a text outside the grammar or beyond the double range.
std::optional<double> TryReadPrice(std::string_view text);

// The two share labels' patterns. The value is rounded to two decimals, half
// away from zero on its 18-significant-digit expansion.
std::string FormatBuyShare(Extended percent);   // "0.00 % "  -> "67.57 % "
std::string FormatSellShare(Extended percent);  // " 0.00 %"  -> " 32.43 %"

}  // namespace vantrel
