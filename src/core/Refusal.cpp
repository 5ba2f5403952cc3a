#include "core/Refusal.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/TextBlanks.h"

namespace vantrel {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number grammar's shape, without its limits: a sign, digits with at most
// one point (one of the two at least), an exponent with digits of any length.
bool HasNumberShape(std::string_view text)
{
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += 1 + digits();
    }
    if (mantissa == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        digits();
    }
    return at == text.size();
}

// Whether the exponent has a digit that the grammar leaves over.
bool ExponentTooLong(std::string_view text)
{
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string_view::npos)
        return false;
    long long exponent = 0;
    for (const char c : text.substr(e + 1)) {
        if (!IsDigit(c))
            continue;
        if (exponent >= kExponentDigitLimit)
            return true;
        exponent = exponent * 10 + (c - '0');
    }
    return false;
}

}  // namespace

std::optional<PriceRefusal> WhyNotAPrice(std::string_view text)
{
    if (TryReadPrice(text))
        return std::nullopt;
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return PriceRefusal::SeveralLines;
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return PriceRefusal::Empty;
    if (trimmed.find(',') != std::string_view::npos)
        return PriceRefusal::Comma;
    // The grammar itself skips spaces at either end, and nothing else.
    const std::size_t first = text.find_first_not_of(' ');
    if (HasBlank(text.substr(first, text.find_last_not_of(' ') + 1 - first)))
        return PriceRefusal::BlankInside;
    if (std::count(trimmed.begin(), trimmed.end(), '.') > 1)
        return PriceRefusal::SeveralPoints;
    if (!HasNumberShape(trimmed))
        return PriceRefusal::LetterOrSign;
    return ExponentTooLong(trimmed) ? PriceRefusal::TooManyDigits : PriceRefusal::TooLarge;
}

std::string RefusalText(const Refusal& refusal)
{
    const std::string subject = refusal.line > 0 ? "line " + std::to_string(refusal.line) : "the text";
    switch (refusal.reason) {
    case PriceRefusal::Empty: return refusal.line > 0 ? subject + " is empty" : "the field is empty";
    case PriceRefusal::Comma: return subject + " has a comma; leave out thousands separators";
    case PriceRefusal::LetterOrSign: return subject + " has a letter or sign";
    case PriceRefusal::BlankInside: return subject + " has a blank or tab inside";
    case PriceRefusal::SeveralPoints: return subject + " has more than one point";
    case PriceRefusal::SeveralLines: return subject + " has more than one line";
    case PriceRefusal::TooLarge: return subject + " is too large";
    case PriceRefusal::TooManyDigits: return subject + " has too many digits";
    }
    return subject + " is no price";
}

}  // namespace vantrel
