// ParseNumber on arbitrary bytes: it must not crash or hang, and it must
// accept exactly the texts that a separate reading of the grammar accepts,
// apart from values beyond the 80-bit range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/NumberText.h"

namespace {

enum class Verdict { Rejected, Accepted, NearTheRangeEnd };

// The grammar written as a plain scan, with the decimal power of the value's
// first significant digit worked out on the way.
Verdict ReadGrammar(std::string_view t)
{
    std::size_t i = t.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return Verdict::Rejected;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    bool sawDigitOrPoint = false, inFraction = false;
    long long integerDigits = 0, fractionDigits = 0;
    long long firstSignificant = -1;         // its index among the integer digits, or
    long long firstSignificantFraction = 0;  // its place behind the point
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            sawDigitOrPoint = true;
            const bool significant = c != '0' && firstSignificant < 0 && firstSignificantFraction == 0;
            if (inFraction) {
                ++fractionDigits;
                if (significant)
                    firstSignificantFraction = fractionDigits;
            } else {
                if (significant)
                    firstSignificant = integerDigits;
                ++integerDigits;
            }
        } else if (c == '.' && !inFraction) {
            sawDigitOrPoint = inFraction = true;
        } else {
            break;
        }
    }
    const bool sawSignificant = firstSignificant >= 0 || firstSignificantFraction > 0;
    const long long power = firstSignificant >= 0 ? integerDigits - 1 - firstSignificant : -firstSignificantFraction;
    if (!sawDigitOrPoint)
        return Verdict::Rejected;
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            negative = t[i++] == '-';
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && exponent < 500)
            exponent = exponent * 10 + (t[i++] - '0');
        if (negative)
            exponent = -exponent;
    }
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i != t.size())
        return Verdict::Rejected;
    if (!sawSignificant)
        return Verdict::Accepted;  // zero
    const long long magnitude = power + exponent;
    if (magnitude > 4932)
        return Verdict::Rejected;  // beyond 1.19e4932
    return magnitude >= 4931 ? Verdict::NearTheRangeEnd : Verdict::Accepted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool parsed = vantrel::TryParseNumber(text).has_value();
    switch (ReadGrammar(text)) {
    case Verdict::Rejected:
        if (parsed)
            std::abort();
        break;
    case Verdict::Accepted:
        if (!parsed)
            std::abort();
        break;
    case Verdict::NearTheRangeEnd: break;
    }
    return 0;
}
