#include "core/PastedEntry.h"

#include "core/EntryFilter.h"
#include "core/TextBlanks.h"

namespace vantrel {

std::string CleanPastedText(std::string_view text)
{
    std::string cleaned(TrimBlanks(text));
    const std::size_t comma = cleaned.find(',');
    if (comma != std::string::npos && cleaned.find(',', comma + 1) == std::string::npos
        && cleaned.find('.') == std::string::npos)
        cleaned[comma] = '.';
    return cleaned;
}

PastedEntry ReadPaste(std::string_view pasted)
{
    struct Line {
        int number;
        std::string text;
    };
    std::vector<Line> lines;
    for (int number = 1;; ++number) {
        const std::size_t end = pasted.find_first_of("\r\n");
        std::string cleaned = CleanPastedText(pasted.substr(0, end));
        if (!cleaned.empty())
            lines.push_back({number, std::move(cleaned)});
        if (end == std::string_view::npos)
            break;
        const bool crlf = pasted.compare(end, 2, "\r\n") == 0;
        pasted.remove_prefix(end + (crlf ? 2 : 1));
    }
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
        if (why) {
            entry.kind = PastedEntry::Kind::Refused;
            entry.prices.clear();
            entry.refusal = {*why, line.number};
            return entry;
        }
        entry.prices.push_back(std::move(line.text));
    }
    entry.kind = PastedEntry::Kind::Column;
    return entry;
}

}  // namespace vantrel
