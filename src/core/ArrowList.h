#pragma once

// The arrows that the chart draws: nine for the price history, from the
// oldest price at x = 1 to the newest at x = 10, and after Calculate one more
// from x = 10 to x = 11 pointing at the predicted price.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/Ladder.h"

namespace vantrel {

// Colours are packed as 0x00BBGGRR: blue in the high byte, red in the low one.
using PackedColour = std::uint32_t;

// Stands for the series colour; such an arrow is shown silver.
inline constexpr PackedColour SeriesColour = 0x20000000;
inline constexpr PackedColour SeriesColor = 0x00C0C0C0;  // silver

struct Arrow {
    double X = 0;
    double Y = 0;
    double EndX = 0;
    double EndY = 0;
    std::string label;
    PackedColour colour = SeriesColour;

    PackedColour shownColour() const { return colour == SeriesColour ? SeriesColor : colour; }
};

// Kept in ascending order of X. Every change calls the change listener once,
// which is expected to schedule a repaint, not to paint.
class ArrowList {
public:
    ArrowList() = default;
    // A copy takes the arrows, never the listener, which belongs to whoever
    // watches this list; assigning to a list is one change of it.
    ArrowList(const ArrowList& other) : arrows_(other.arrows_) {}
    ArrowList& operator=(const ArrowList& other);

    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    void clear();

    // Places the arrow after every arrow whose X is not greater than x0 and
    // returns its position.
    std::size_t AppendArrow(double x0, double y0, double x1, double y1, std::string label, PackedColour colour);

    // Replaces all arrows by these, each placed as AppendArrow places it, in
    // one change.
    void assign(std::span<const Arrow> arrows);

    // Over all start and end values; 0 for an empty list. Each value replaces
    // the running minimum if below it, else the running maximum if above it.
    double MaxY() const;
    double MinY() const;
    double MaxX() const;
    double MinX() const;

    std::size_t size() const { return arrows_.size(); }
    bool empty() const { return arrows_.empty(); }
    const Arrow& operator[](std::size_t i) const { return arrows_[i]; }
    const std::vector<Arrow>& arrows() const { return arrows_; }

private:
    std::size_t place(Arrow arrow);
    void notify() const;

    std::vector<Arrow> arrows_;
    std::function<void()> changed_;
};

// Replaces the list by the nine history arrows, in one change: arrow k (1 to
// 9) runs from (k, prices[10 - k]) to (k + 1, prices[9 - k]) in SeriesColour;
// the ladder's size in place of ten.
void DrawHistory(const Prices& prices, ArrowList& arrows);

}  // namespace vantrel
