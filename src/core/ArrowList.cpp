/*
 * Keeps the chart's arrows sorted by X and tells one listener of each change. clear, AppendArrow
 * and assign each notify once after their edits, while place inserts without notifying, so assign
 * can insert many arrows as one change. The range queries scan starts and ends afresh on each
 * call.
 */
#include "core/ArrowList.h"

#include <array>

namespace vantrel {
namespace {

// The running-minimum-else-maximum rule over one field of every arrow.
template <class Field>
void Extremes(const std::vector<Arrow>& arrows, Field field, double& lowest, double& highest)
{
    // Callers guarantee a non-empty list; the first value seeds both bounds, so values 3, 1, 5
    // give lowest 1 and highest 5.
    lowest = highest = field(arrows.front());
    for (std::size_t i = 1; i < arrows.size(); ++i) {
        const double value = field(arrows[i]);
        if (value < lowest)
            lowest = value;
        else if (value > highest)
            highest = value;
    }
}

struct Range {
    double lowest = 0;
    double highest = 0;
};

template <class StartField, class EndField>
Range RangeOver(const std::vector<Arrow>& arrows, StartField start, EndField end)
{
    // An empty list gives the zero Range instead of reading front() of nothing.
    if (arrows.empty())
        return {};
    Range starts, ends;
    Extremes(arrows, start, starts.lowest, starts.highest);
    Extremes(arrows, end, ends.lowest, ends.highest);
    return {ends.lowest < starts.lowest ? ends.lowest : starts.lowest,
            ends.highest > starts.highest ? ends.highest : starts.highest};
}

Range YRange(const std::vector<Arrow>& arrows)
{
    return RangeOver(arrows, [](const Arrow& a) { return a.Y; }, [](const Arrow& a) { return a.EndY; });
}

Range XRange(const std::vector<Arrow>& arrows)
{
    return RangeOver(arrows, [](const Arrow& a) { return a.X; }, [](const Arrow& a) { return a.EndX; });
}

}  // namespace

void ArrowList::notify() const
{
    if (changed_)
        changed_();
}

ArrowList& ArrowList::operator=(const ArrowList& other)
{
    // Self-assignment is no change, so it does not notify; changed_ keeps this list's own
    // listener.
    if (this != &other) {
        arrows_ = other.arrows_;
        notify();
    }
    return *this;
}

void ArrowList::clear()
{
    arrows_.clear();
    notify();
}

std::size_t ArrowList::place(Arrow arrow)
{
    std::size_t position = arrows_.size();
    // Stepping back only past strictly greater X puts a new arrow after equal ones: with Xs 1, 2,
    // 2, 3 a new X of 2 lands at position 3.
    while (position > 0 && arrows_[position - 1].X > arrow.X)
        --position;
    arrows_.insert(arrows_.begin() + static_cast<std::ptrdiff_t>(position), std::move(arrow));
    return position;
}

std::size_t ArrowList::AppendArrow(double x0, double y0, double x1, double y1, std::string label, PackedColour colour)
{
    const std::size_t position = place(Arrow{x0, y0, x1, y1, std::move(label), colour});
    notify();
    return position;
}

void ArrowList::assign(std::span<const Arrow> arrows)
{
    arrows_.clear();
    for (const Arrow& arrow : arrows)
        place(arrow);
    notify();
}

double ArrowList::MaxY() const
{
    return YRange(arrows_).highest;
}
double ArrowList::MinY() const
{
    return YRange(arrows_).lowest;
}
double ArrowList::MaxX() const
{
    return XRange(arrows_).highest;
}
double ArrowList::MinX() const
{
    return XRange(arrows_).lowest;
}

void DrawHistory(const Prices& prices, ArrowList& arrows)
{
    // Handed over whole: whoever watches the list sees one change, not a
    // clear and nine appends.
    std::array<Arrow, kLadderSize - 1> history;
    for (std::size_t k = 1; k <= history.size(); ++k) {
        // prices[0] is the newest, so k = 1 gives (1, prices[9]) to (2, prices[8]) and k = 9 gives
        // (9, prices[1]) to (10, prices[0]).
        const std::size_t older = kLadderSize - k;
        history[k - 1] = {double(k), prices[older], double(k + 1), prices[older - 1], {}, SeriesColour};
    }
    arrows.assign(history);
}

}  // namespace vantrel
