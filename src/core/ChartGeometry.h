#pragma once

// The chart's arithmetic, kept apart from any drawing library: where the box
// lies for a given control size, how values become pixels, the outline of one
// arrow, and the zoom state that a drag changes.
//
// Pixel coordinates have (0, 0) at the control's top left and grow right and
// down. A coordinate names a pixel line: an outline drawn along it covers
// that column or row.

#include <vector>

#include "core/ArrowList.h"
#include "numeric/Extended.h"

namespace vantrel {

// Rounds to the nearest whole number, ties to even.
double RoundHalfEven(double value);

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(PixelPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The box for a control of width x height pixels: the chart rectangle inset
// 5 % on each side, the depth d of the box and its front face, which is the
// chart rectangle less d at the right and at the top.
struct ChartFrame {
    int width = 0;
    int height = 0;
    PixelRect chart;
    int depth = 0;
    PixelRect front;

    // The face of the box at depth d: the front face moved d right and d up.
    PixelRect back() const;
    // Depth at which the arrows lie, half the box's depth.
    int arrowDepth() const { return depth / 2; }
    // The left and bottom walls, corners in drawing order.
    std::vector<PixelPoint> leftWall() const;
    std::vector<PixelPoint> bottomWall() const;
    // The screen region of the box, which arrows are clipped to: the front
    // face one pixel taller, swept back to depth d. Corners of a polygon
    // whose edges lie between pixels, so the polygon covers whole pixels.
    std::vector<PixelPoint> clipRegion() const;
};

ChartFrame FrameForSize(int width, int height);

// Moves a point of the front face to depth z: z right and z up.
PixelPoint AtDepth(PixelPoint p, int z);

// The value ranges the chart shows.
struct ChartRanges {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    friend bool operator==(const ChartRanges&, const ChartRanges&) = default;
};

// The ranges of the list over its finite values only; a direction without
// any finite value gets 0 to 0. For finite data these equal MinX, MaxX, MinY
// and MaxY of the list.
ChartRanges FiniteRanges(const ArrowList& arrows);

// Turns values into pixel columns and rows of the front face, and back. The
// difference from the minimum, the factor (extent / range) and the product
// are formed in Extended, so that a range wider than the doubles reach
// (-1e308 to 1e308) still maps; the factor is kept as a double.
class ValueMapping {
public:
    ValueMapping(const PixelRect& front, const ChartRanges& ranges);

    // Whole numbers, kept in double because a deep zoom puts far values
    // beyond the int range; not finite for values that are not finite.
    double column(double x) const;
    double row(double y) const;

    // The values under a pixel. A direction whose range is zero has only its
    // one value under every pixel.
    double xAt(int column) const;
    double yAt(int row) const;

private:
    PixelRect front_;
    ChartRanges ranges_;
    Extended xFactor_;
    Extended yFactor_;
};

struct PointF {
    double x = 0;
    double y = 0;
};

// The closed outline of an arrow from `from` to `to` (pixels of the front
// face): seven points, tail corners first, the tip fifth, each rounded to
// pixels; empty when both ends are the same pixel. Head length is the
// arrow's length up to 12, head half width 7.5, body half width 3.75.
std::vector<PixelPoint> ArrowOutline(PixelPoint from, PixelPoint to);

// One arrow as the chart paints it, already moved to the arrows' depth.
struct ArrowShape {
    std::vector<PixelPoint> outline;
    PackedColour fill = SeriesColor;
};

// Every arrow of the list, in list order, as it is painted with the given
// ranges. Arrows with a coordinate that is not finite, of zero pixel length,
// or entirely outside the control are left out. Arrows that reach far beyond
// the control are cut at a margin that no visible pixel depends on, so the
// outline's points always fit the control's pixel range.
std::vector<ArrowShape> ArrowShapes(const ArrowList& arrows, const ChartFrame& frame, const ChartRanges& ranges);

// What the chart shows: either the data's ranges, following every change of
// the list, or ranges fixed by a zoom.
class ChartZoom {
public:
    static constexpr int kMinimumDrag = 17;         // pixels, each way
    static constexpr double kMinimumWidth = 1e-10;  // of a zoomed range

    bool followsData() const { return following_; }
    ChartRanges shown(const ChartRanges& dataRanges) const { return following_ ? dataRanges : fixed_; }

    // A zoom drag starts only with a press on the front face, edges included.
    static bool startsDrag(const ChartFrame& frame, PixelPoint press);

    // The end of a drag that started at press. Far enough in both directions,
    // a drag to the right zooms to the values under the rectangle and a drag
    // to the left undoes every zoom; a shorter one changes nothing. Returns
    // whether anything changed.
    bool release(const ChartFrame& frame, const ChartRanges& dataRanges, PixelPoint press, PixelPoint release);

private:
    bool following_ = true;
    ChartRanges fixed_;
};

}  // namespace vantrel
