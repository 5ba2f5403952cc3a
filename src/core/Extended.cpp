#include "Extended.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <locale.h>
#endif

#include "Errors.h"

namespace vantrel {

#if VANTREL_NATIVE_EXTENDED

namespace {

// Reads a well-formed "d.ddd...e<power>", correctly rounded, whatever the
// process locale says the decimal point is. Subnormal results are kept;
// a magnitude beyond the range gives nothing.
std::optional<Extended> ReadScientific(const std::string& text)
{
#if defined(__GLIBC__)
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    const Extended value = strtold_l(text.c_str(), nullptr, cLocale);
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value;
#else
    Extended value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::scientific);
    if (error == std::errc::result_out_of_range)
        return text.find("e-") != std::string::npos ? std::optional<Extended>(0) : std::nullopt;
    return value;
#endif
}

}  // namespace

double RoundToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return rounded;
}

std::optional<Extended> ExtendedFromDecimal(bool negative, std::string_view digits, long long exponent)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return negative ? -Extended(0) : Extended(0);
    digits.remove_prefix(first);

    // Leading zeros are gone, so the power of the first digit is exact.
    const long long power = exponent + static_cast<long long>(digits.size()) - 1;
    std::string text;
    text.reserve(digits.size() + 24);
    text += digits.front();
    text += '.';
    text.append(digits.substr(1));
    text += 'e';
    text += std::to_string(power);

    const std::optional<Extended> value = ReadScientific(text);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

Decimal18 ToDecimal18(Extended value)
{
    Decimal18 result;
    result.negative = std::signbit(value);
    result.digits.fill('0');
    if (value == 0)
        return result;

    // "d.ddddddddddddddddde+XXXX": 18 significant digits, correctly rounded.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, std::fabs(value),
                                            std::chars_format::scientific, 17);
    (void)error;  // 64 characters always suffice
    result.digits[0] = text[0];
    for (int i = 1; i < 18; ++i)
        result.digits[i] = text[i + 1];
    std::from_chars(text + 20, end, result.exponent);  // skips the "e", keeps the sign
    if (text[20] == '+')
        std::from_chars(text + 21, end, result.exponent);
    return result;
}

#else  // the software type

double RoundToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !IsInf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return rounded;
}

std::optional<Extended> ExtendedFromDecimal(bool negative, std::string_view digits, long long exponent)
{
    return SoftExtendedFromDecimal(negative, digits, exponent);
}

Decimal18 ToDecimal18(Extended value)
{
    return SoftExtendedToDecimal18(value);
}

#endif

}  // namespace vantrel
