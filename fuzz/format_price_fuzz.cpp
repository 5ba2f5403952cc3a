// FormatPrice on arbitrary 64-bit patterns: no crash; an error only for a
// signalling NaN; every text has the display shape, read here by a grammar of
// its own, and stands for a value within half a unit of its last place.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace {

bool IsSignallingNaN(std::uint64_t bits)
{
    constexpr std::uint64_t kExponent = 0x7FF0000000000000;
    constexpr std::uint64_t kQuietBit = 0x0008000000000000;
    constexpr std::uint64_t kFraction = 0x000FFFFFFFFFFFFF;
    return (bits & kExponent) == kExponent && (bits & kQuietBit) == 0 && (bits & kFraction) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes a run of digits at i and says how many there were.
std::size_t TakeDigits(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i - start;
}

enum class Form { Malformed, Empty, NaN, Infinity, MinusInfinity, Fixed, Scientific };

struct Shape {
    Form form = Form::Malformed;
    bool negative = false;
    int exponent = 0;  // of the scientific form
};

// "#.####": an optional "-", integer digits without a leading zero, and a
// point with one to four decimals, the last not zero; some digit at all.
bool IsFixed(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t integerDigits = TakeDigits(text, i);
    if (integerDigits > 0 && text[0] == '0')
        return false;
    if (i == text.size())
        return integerDigits > 0;
    if (text[i] != '.')
        return false;
    ++i;
    const std::size_t decimals = TakeDigits(text, i);
    return i == text.size() && decimals >= 1 && decimals <= 4 && text.back() != '0';
}

// "1.23456789012345E18": one digit 1 to 9, up to fourteen more behind a point
// with no trailing zero, "E" and an exponent without sign or leading zero.
bool IsScientific(std::string_view text, int& exponent)
{
    std::size_t i = 0;
    if (TakeDigits(text, i) != 1 || text[0] == '0' || i == text.size())
        return false;
    if (text[i] == '.') {
        ++i;
        const std::size_t decimals = TakeDigits(text, i);
        if (decimals < 1 || decimals > 14 || text[i - 1] == '0')
            return false;
    }
    if (i == text.size() || text[i] != 'E')
        return false;
    const std::size_t exponentStart = ++i;
    const std::size_t exponentDigits = TakeDigits(text, i);
    if (i != text.size() || exponentDigits < 1 || exponentDigits > 3 || text[exponentStart] == '0')
        return false;
    exponent = std::stoi(std::string(text.substr(exponentStart)));
    return true;
}

Shape ReadShape(std::string_view text)
{
    Shape shape;
    if (text.empty())
        shape.form = Form::Empty;
    else if (text == "NAN")
        shape.form = Form::NaN;
    else if (text == "INF")
        shape.form = Form::Infinity;
    else if (text == "-INF")
        shape.form = Form::MinusInfinity;
    else {
        shape.negative = text[0] == '-';
        const std::string_view magnitude = text.substr(shape.negative ? 1 : 0);
        if (IsFixed(magnitude))
            shape.form = Form::Fixed;
        else if (IsScientific(magnitude, shape.exponent))
            shape.form = Form::Scientific;
    }
    return shape;
}

// Where Extended is long double, the program's reading of a text and the C
// library's are both correctly rounded to it and must be equal.
template <typename Parsed>
bool SameReading(const Parsed& parsed, long double shown)
{
    if constexpr (std::is_same_v<Parsed, long double>)
        return parsed == shown;
    else
        return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const double value = std::bit_cast<double>(bits);
    std::string text;
    try {
        text = vantrel::FormatPrice(value);
    } catch (const vantrel::FloatingPointError&) {
        if (!IsSignallingNaN(bits))
            std::abort();
        return 0;
    }
    if (IsSignallingNaN(bits))
        std::abort();  // it must raise the invalid operation

    const Shape shape = ReadShape(text);
    if (std::isnan(value) || std::isinf(value)) {
        const Form expected = std::isnan(value) ? Form::NaN : value < 0 ? Form::MinusInfinity : Form::Infinity;
        if (shape.form != expected)
            std::abort();
        return 0;
    }

    const long double magnitude = std::fabs(static_cast<long double>(value));
    long double allowed = 0;
    if (magnitude >= 1e18L) {
        if (shape.form != Form::Scientific || shape.exponent < 18 || shape.exponent > 308)
            std::abort();
        // Half a unit of the fifteenth digit, plus up to half a unit of the
        // eighteenth from the 18-digit expansion that rounding starts from.
        allowed = 0.5006L * std::pow(10.0L, shape.exponent - 14);
    } else if (shape.form == Form::Empty) {
        if (!(magnitude < 0.00005L * (1 + 1e-15L)))
            std::abort();
        return 0;
    } else {
        if (shape.form != Form::Fixed)
            std::abort();
        // Half a unit of the fourth decimal, plus the 18-digit expansion's
        // share, plus what long double loses on numbers up to 1E18.
        allowed = 0.00005L + magnitude * 1e-17L;
    }
    if (shape.negative != (value < 0))
        std::abort();

    // The shape has been checked, so the C library reads the same number;
    // both readings are correctly rounded and must agree to the bit.
    const long double shown = std::strtold(text.c_str(), nullptr);
    if (std::fabs(shown - static_cast<long double>(value)) > allowed)
        std::abort();
    const auto back = vantrel::TryParseNumber(text);
    if (!back || !SameReading(*back, shown))
        std::abort();
    return 0;
}
