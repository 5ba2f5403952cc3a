#include "core/PriceMarks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

// Marks that only ever separate groups; "," and "." separate groups or
// decimals.
constexpr std::array<std::string_view, 7> kGroupOnlyMarks = {
    " ", "\u00A0", "\u2007", "\u2009", "\u202F", "'", "\u2019",
};

std::size_t GroupOnlyMarkAt(std::string_view text)
{
    for (const std::string_view mark : kGroupOnlyMarks)
        if (text.starts_with(mark))
            return mark.size();
    return 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A sign, runs of digits and single marks between them, nothing else; or
// nothing when the text is not of that shape, or has fewer than two kinds of
// mark, or no decimal mark at its end.
std::optional<MarksReading> ReadGrouping(std::string_view text)
{
    std::string sign;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front();
        text.remove_prefix(1);
    }
    std::vector<std::string_view> runs;
    std::vector<std::string_view> marks;
    for (;;) {
        const std::size_t digits = std::size_t(std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin());
        runs.push_back(text.substr(0, digits));
        text.remove_prefix(digits);
        if (text.empty())
            break;
        const std::size_t mark = text.front() == ',' || text.front() == '.' ? 1 : GroupOnlyMarkAt(text);
        if (mark == 0)
            return std::nullopt;
        marks.push_back(text.substr(0, mark));
        text.remove_prefix(mark);
    }
    if (marks.size() < 2)
        return std::nullopt;
    const std::string_view decimal = marks.back();
    const std::vector<std::string_view> groupMarks(marks.begin(), marks.end() - 1);
    if (decimal != "," && decimal != ".")
        return std::nullopt;
    // Commas alone, or points alone, are no grouping: the comma rule and the
    // grammar speak for them.
    if (std::all_of(marks.begin(), marks.end(), [&](std::string_view mark) { return mark == decimal; }))
        return std::nullopt;
    const bool oneKind = std::all_of(groupMarks.begin(), groupMarks.end(),
                                     [&](std::string_view mark) { return mark == groupMarks.front(); });
    if (!oneKind || groupMarks.front() == decimal) {
        // A blank among mixed marks parts two prices on a line ("1.5 1.6"),
        // which the blank's own reason tells better.
        if (std::any_of(groupMarks.begin(), groupMarks.end(), [](std::string_view mark) {
                return mark != "'" && mark != "\u2019" && GroupOnlyMarkAt(mark) > 0;
            }))
            return std::nullopt;
        return MarksReading{MarksReading::Kind::Misplaced, {}};
    }
    const bool inThrees = !runs.front().empty() && runs.front().size() <= 3
                          && std::all_of(runs.begin() + 1, runs.end() - 1,
                                         [](std::string_view group) { return group.size() == 3; });
    if (!inThrees)
        return MarksReading{MarksReading::Kind::Misplaced, {}};
    std::string price = sign;
    for (auto run = runs.begin(); run != runs.end() - 1; ++run)
        price += *run;
    price += '.';
    price += runs.back();
    return MarksReading{MarksReading::Kind::Grouped, std::move(price)};
}

}  // namespace

char TypedMark(char key)
{
    return key == ',' ? '.' : key;
}

MarksReading ReadMarks(std::string_view text)
{
    if (std::optional<MarksReading> grouped = ReadGrouping(text))
        return *grouped;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return {};
    if (text.find(',', comma + 1) != std::string_view::npos || text.find('.') != std::string_view::npos)
        return {MarksReading::Kind::StrayComma, {}};
    std::string price(text);
    price[comma] = TypedMark(',');
    return {MarksReading::Kind::DecimalComma, std::move(price)};
}

}  // namespace vantrel
