// FormatPrice on arbitrary 64-bit patterns: no crash, and every text that
// is a number reads back to within half a unit of what it shows.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Errors.h"
#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const double value = std::bit_cast<double>(bits);
    std::string text;
    try {
        text = vantrel::FormatPrice(value);
    } catch (const vantrel::FloatingPointError&) {
        if (!std::isnan(value))
            std::abort();  // only a signalling NaN may fail
        return 0;
    }
    if (std::isnan(value) != (text == "NAN") || std::isinf(value) != (text == "INF" || text == "-INF"))
        std::abort();
    if (text.empty()) {
        if (!(std::fabs(value) < 0.00005 + 1e-19))
            std::abort();
        return 0;
    }
    if (std::isnan(value) || std::isinf(value))
        return 0;
    const auto back = vantrel::TryParseNumber(text);
    if (!back)
        std::abort();
    const long double shown = *back;
    const long double error = std::fabs(shown - static_cast<long double>(value));
    // Half a unit of the fourth decimal up to 1E18, of the fifteenth digit
    // from there on; the 18-digit expansion that rounding starts from adds up
    // to half a unit of its own last digit.
    const long double allowed = std::fabs(value) < 1e18 ? 0.00005L + std::fabs(value) * 1e-17L
                                                        : std::fabs(value) * 5.01e-15L;
    if (error > allowed)
        std::abort();
    return 0;
}
