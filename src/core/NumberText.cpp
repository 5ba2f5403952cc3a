/*
 * Converts between number texts and values. ScanNumber splits a text into sign, digits and
 * exponent, TryParseNumber turns the scan into an exactly rounded Extended, and TryReadPrice
 * rounds that on to a double. FormatPrice and the percent formatters write values back from
 * ToDecimal18's 18-digit expansion, rounding on those digits in ScaledDigits; from 10^18 on,
 * FormatPrice writes the scientific form.
 */
#include "core/NumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/Errors.h"
#include "core/Rounding.h"

namespace vantrel {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The magnitude times 10^decimals as a whole number in decimal digits,
// rounded half away from zero on the 18-digit expansion: the first digit cut
// off decides, carrying as far as needed. Empty for zero.
std::string ScaledDigits(const Decimal18& decimal, int decimals)
{
    // kept counts the digits left of the cut: 0.03125 has exponent -2, so with 4 decimals kept is
    // 3, giving "312", and the next digit "5" rounds it up to "313".
    const int kept = decimal.exponent + 1 + decimals;  // digits left of the cut
    // Below 10^-(decimals+1) not even the deciding digit is reached: 0.000009 at 4 decimals has
    // exponent -6 and kept -1, and gives zero.
    if (kept < 0)
        return {};
    std::string digits;
    if (kept >= 18) {
        digits.assign(decimal.digits.begin(), decimal.digits.end());
        digits.append(static_cast<std::size_t>(kept - 18), '0');
    } else {
        digits.assign(decimal.digits.begin(), decimal.digits.begin() + kept);
        // A carry runs back through trailing nines; if it passes the front, a 1 is inserted, so
        // 0.99996 at 4 decimals gives "10000".
        if (decimal.digits[kept] >= '5') {
            int i = kept - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0)
                ++digits[i];
            else
                digits.insert(digits.begin(), '1');
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string{} : digits.substr(first);
}

// Integer part and exactly `decimals` fraction digits of a scaled number.
struct FixedPoint {
    std::string integerPart;  // no leading zeros; empty for zero
    std::string fraction;     // exactly `decimals` digits
};

FixedPoint SplitScaled(const std::string& scaled, int decimals)
{
    const std::size_t width = static_cast<std::size_t>(decimals);
    // Pads on the left to at least `decimals` digits: "313" at 4 decimals becomes "0313", with an
    // empty integer part, which FormatPrice writes as ".0313".
    std::string padded = scaled.size() < width ? std::string(width - scaled.size(), '0') + scaled : scaled;
    return {padded.substr(0, padded.size() - width), padded.substr(padded.size() - width)};
}

bool IsSignallingNaN(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    constexpr std::uint64_t kExponent = 0x7FF0000000000000;
    constexpr std::uint64_t kQuietBit = 0x0008000000000000;
    constexpr std::uint64_t kFraction = 0x000FFFFFFFFFFFFF;
    // An all-ones exponent with a non-zero fraction is a NaN; a clear quiet bit makes it a
    // signalling one.
    return (bits & kExponent) == kExponent && (bits & kQuietBit) == 0 && (bits & kFraction) != 0;
}

// From 10^18 on: up to 15 significant digits, trailing zeros dropped.
std::string Scientific(const Decimal18& decimal)
{
    std::string digits(decimal.digits.begin(), decimal.digits.begin() + 15);
    int exponent = decimal.exponent;
    // Rounds on the sixteenth digit; a carry out of fifteen nines inserts a 1, drops the last
    // digit and raises the exponent, so fifteen nines and a 5 at exponent 18 give "1E19".
    if (decimal.digits[15] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string text(1, digits[0]);
    if (digits.size() > 1)
        text += '.' + digits.substr(1);
    return text + 'E' + std::to_string(exponent);
}

std::string FormatPercent(Extended percent)
{
    constexpr int kDecimals = 2;
    const Decimal18 decimal = ToDecimal18(percent);
    const std::string scaled = ScaledDigits(decimal, kDecimals);
    const FixedPoint number = SplitScaled(scaled, kDecimals);
    // No sign is written when the rounded value is zero, so -0.001 gives "0.00", not "-0.00".
    const std::string sign = decimal.negative && !scaled.empty() ? "-" : "";
    return sign + (number.integerPart.empty() ? "0" : number.integerPart) + '.' + number.fraction;
}

}  // namespace

std::string FormatPrice(double value)
{
    if (std::isnan(value)) {
        if (IsSignallingNaN(value))
            throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
        return "NAN";
    }
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const Decimal18 decimal = ToDecimal18(Extended(value));
    const std::string sign = decimal.negative ? "-" : "";
    if (decimal.exponent >= 18)
        return sign + Scientific(decimal);

    constexpr int kDecimals = 4;
    const std::string scaled = ScaledDigits(decimal, kDecimals);
    // Zero, and any value that rounds to zero at four decimals, gives the empty text.
    if (scaled.empty())
        return {};
    FixedPoint number = SplitScaled(scaled, kDecimals);
    // Trailing fraction zeros go, so 2.5 gives "2.5" and 3 gives "3" with no point.
    number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
    return sign + number.integerPart + (number.fraction.empty() ? "" : "." + number.fraction);
}

NumberScan ScanNumber(std::string_view text)
{
    NumberScan scan;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && text[i] == ' ')
            ++i;
    };
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    skipSpaces();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        scan.negative = text[i++] == '-';
    scan.integerDigits = digits();
    // A digit or a point makes a mantissa, so "." alone scans as one, and TryParseNumber reads it
    // as 0.
    scan.hasMantissa = !scan.integerDigits.empty();
    if (i < n && text[i] == '.') {
        ++i;
        scan.hasMantissa = true;
        scan.fractionDigits = digits();
    }
    if (!scan.hasMantissa)
        return scan;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        for (const char digit : digits()) {
            // Once the exponent has reached kExponentDigitLimit, a further digit marks the scan as
            // cut, which TryParseNumber refuses.
            if (scan.exponent >= kExponentDigitLimit) {
                scan.exponentCut = true;
                break;
            }
            scan.exponent = scan.exponent * 10 + (digit - '0');
        }
        if (negativeExponent)
            scan.exponent = -scan.exponent;
    }
    skipSpaces();
    scan.readToTheEnd = i == n;
    return scan;
}

std::optional<Extended> TryParseNumber(std::string_view text)
{
    const NumberScan scan = ScanNumber(text);
    if (!scan.hasMantissa || !scan.readToTheEnd || scan.exponentCut)
        return std::nullopt;
    std::string digits(scan.integerDigits);
    digits += scan.fractionDigits;
    // The fraction digits join the integer digits and lower the exponent: "12.5E1" gives digits
    // "125" and exponent 1 - 1 = 0, so 125.
    return ExtendedFromDecimal(scan.negative, digits.empty() ? "0" : digits,
                               scan.exponent - static_cast<long long>(scan.fractionDigits.size()));
}

Extended ParseNumber(std::string_view text)
{
    if (const auto value = TryParseNumber(text))
        return *value;
    throw ConversionError(text);
}

std::optional<double> TryStoreAsDouble(Extended value)
{
    const ExtendedPrecisionScope precision;
    try {
        // "1E400" parses as an Extended, but RoundToDouble raises Overflow for it, and that
        // becomes no value here.
        return RoundToDouble(value);
    } catch (const FloatingPointError&) {
        return std::nullopt;
    }
}

std::optional<double> TryReadPrice(std::string_view text)
{
    const std::optional<Extended> parsed = TryParseNumber(text);
    return parsed ? TryStoreAsDouble(*parsed) : std::nullopt;
}

std::string FormatBuyShare(Extended percent)
{
    // The buy text ends with a space and the sell text begins with one: "12.50 % " and " 12.50 %".
    return FormatPercent(percent) + " % ";
}

std::string FormatSellShare(Extended percent)
{
    return ' ' + FormatPercent(percent) + " %";
}

}  // namespace vantrel
