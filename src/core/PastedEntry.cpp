#include "core/PastedEntry.h"

#include "core/EntryFilter.h"
#include "core/PriceMarks.h"
#include "core/TextBlanks.h"

namespace vantrel {
namespace {

PastedEntry RefusedPaste(Refusal refusal)
{
    PastedEntry entry;
    entry.kind = PastedEntry::Kind::Refused;
    entry.refusal = refusal;
    return entry;
}

// Whether the paste holds more than any column of prices, judged without a
// copy of it.
bool TooLong(std::string_view pasted)
{
    if (PasteTooLong(pasted.size()))
        return true;
    std::size_t lines = 1;
    for (LineEnd end = FindLineEnd(pasted); end.at != std::string_view::npos; end = FindLineEnd(pasted)) {
        if (++lines > kMostPastedLines)
            return true;
        pasted.remove_prefix(end.at + end.size);
    }
    return false;
}

}  // namespace

std::string CleanPastedText(std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);
    MarksReading marks = ReadMarks(trimmed);
    switch (marks.kind) {
    case MarksReading::Kind::DecimalComma:
    case MarksReading::Kind::Grouped: return std::move(marks.text);
    case MarksReading::Kind::Plain:
    case MarksReading::Kind::Misplaced:
    case MarksReading::Kind::StrayComma: break;
    }
    return std::string(trimmed);
}

PastedEntry ReadPaste(std::string_view pasted)
{
    if (TooLong(pasted))
        return RefusedPaste({PriceRefusal::TooLong, 0});
    struct Line {
        int number;
        std::string text;
    };
    std::vector<Line> lines;
    for (int number = 1;; ++number) {
        const LineEnd end = FindLineEnd(pasted);
        lines.push_back({number, CleanPastedText(pasted.substr(0, end.at))});
        if (end.at == std::string_view::npos)
            break;
        pasted.remove_prefix(end.at + end.size);
    }
    // Empty lines around the column are the copy's edges; inside it, a gap.
    while (!lines.empty() && lines.back().text.empty())
        lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].text.empty())
        ++first;
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(first));

    PastedEntry entry;
    if (lines.size() < 2) {
        entry.text = lines.empty() ? std::string() : std::move(lines.front().text);
        return entry;
    }
    for (Line& line : lines) {
        std::optional<PriceRefusal> why = WhyNotAPrice(line.text);
        // Each line goes in as if it had been pasted into the field, which
        // takes no more than this.
        if (!why && line.text.size() > std::size_t(kEntryMaxLength))
            why = PriceRefusal::TooManyDigits;
        if (why)
            return RefusedPaste({*why, line.number});
        entry.prices.push_back(std::move(line.text));
    }
    entry.kind = PastedEntry::Kind::Column;
    return entry;
}

}  // namespace vantrel
