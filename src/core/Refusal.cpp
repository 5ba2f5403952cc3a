#include "core/Refusal.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/PriceMarks.h"
#include "core/TextBlanks.h"

namespace vantrel {
namespace {

// The grammar's own reading, past the limit of the exponent: a number whose
// exponent is cut short is too large where it lies beyond every double
// (1e5000), and has too many digits where it would be tiny or zero.
PriceRefusal ExponentRefusal(const NumberScan& scan)
{
    if (!scan.exponentCut)
        return PriceRefusal::TooLarge;
    const auto nonZero = [](char digit) { return digit != '0'; };
    const bool zero = std::none_of(scan.integerDigits.begin(), scan.integerDigits.end(), nonZero)
                      && std::none_of(scan.fractionDigits.begin(), scan.fractionDigits.end(), nonZero);
    if (scan.exponent < 0 || zero)
        return PriceRefusal::TooManyDigits;
    // The exponent read on is at least ten times the one cut short; the zeros
    // that open a fraction pull the value down by one power each.
    const bool wholePart = std::any_of(scan.integerDigits.begin(), scan.integerDigits.end(), nonZero);
    const long long openingZeros = wholePart
                                       ? 0
                                       : std::find_if(scan.fractionDigits.begin(), scan.fractionDigits.end(), nonZero)
                                             - scan.fractionDigits.begin() + 1;
    constexpr long long kBeyondEveryDouble = 309;
    return 10 * kExponentDigitLimit - openingZeros >= kBeyondEveryDouble ? PriceRefusal::TooLarge
                                                                         : PriceRefusal::TooManyDigits;
}

}  // namespace

std::optional<PriceRefusal> WhyNotAPrice(std::string_view text)
{
    if (TryReadPrice(text))
        return std::nullopt;
    if (FindLineEnd(text).at != std::string_view::npos)
        return PriceRefusal::SeveralLines;
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return PriceRefusal::Empty;
    switch (ReadMarks(trimmed).kind) {
    case MarksReading::Kind::Plain: break;
    case MarksReading::Kind::Misplaced: return PriceRefusal::WrongGrouping;
    case MarksReading::Kind::DecimalComma:
    case MarksReading::Kind::Grouped:
    case MarksReading::Kind::StrayComma: return PriceRefusal::Comma;
    }
    // The grammar itself skips spaces at either end, and nothing else.
    const std::size_t first = text.find_first_not_of(' ');
    if (HasBlank(text.substr(first, text.find_last_not_of(' ') + 1 - first)))
        return PriceRefusal::BlankInside;
    if (std::count(trimmed.begin(), trimmed.end(), '.') > 1)
        return PriceRefusal::SeveralPoints;
    const NumberScan scan = ScanNumber(trimmed);
    if (!scan.hasMantissa || !scan.readToTheEnd)
        return PriceRefusal::LetterOrSign;
    return ExponentRefusal(scan);
}

std::string RefusalText(const Refusal& refusal)
{
    const std::string subject = refusal.line > 0 ? "line " + std::to_string(refusal.line) : "the text";
    switch (refusal.reason) {
    case PriceRefusal::Empty: return refusal.line > 0 ? subject + " is empty" : "the field is empty";
    case PriceRefusal::Comma: return subject + " has a comma; leave out thousands separators";
    case PriceRefusal::WrongGrouping: return subject + " has thousands separators in the wrong places";
    case PriceRefusal::LetterOrSign: return subject + " has a letter or sign";
    case PriceRefusal::BlankInside: return subject + " has a blank or tab inside";
    case PriceRefusal::SeveralPoints: return subject + " has more than one point";
    case PriceRefusal::SeveralLines: return subject + " has more than one line";
    case PriceRefusal::TooLarge: return subject + " is too large";
    case PriceRefusal::TooManyDigits: return subject + " has too many digits";
    case PriceRefusal::TooLong: return subject + " is too long to be prices";
    }
    return subject + " is no price";
}

}  // namespace vantrel
