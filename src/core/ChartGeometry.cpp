#include "core/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrel {
namespace {

constexpr double kArrowHeadLength = 12;  // pixels
constexpr double kArrowWidth = 15;       // of the head
constexpr double kArrowHalfWidth = kArrowWidth / 2;
// The body is half as wide as the head: 7.5 pixels, 3.75 either side.
constexpr double kBodyHalfWidth = kArrowWidth * (50 * 0.005);

int Rounded(double value)
{
    return static_cast<int>(RoundHalfEven(value));
}

// Running minimum and maximum over the finite values only.
struct FiniteExtremes {
    bool any = false;
    double lowest = 0;
    double highest = 0;

    void add(double value)
    {
        if (!std::isfinite(value))
            return;
        if (!any) {
            any = true;
            lowest = highest = value;
        } else if (value < lowest) {
            lowest = value;
        } else if (value > highest) {
            highest = value;
        }
    }
};

// A pixel column or row of a direction whose range is zero: the middle.
double Middle(int low, int high)
{
    return (low + high) / 2;
}

// The helpers below compute in Extended for ValueMapping, whose members hold
// the precision scope.

// Pixels per unit of value, kept as a double. Only a range narrower than
// about 1e-306 of a pixel gives a factor beyond the doubles; it then stays as
// formed, since an infinite factor would lose every arrow.
Extended Factor(int extent, double minimum, double maximum)
{
    if (maximum == minimum)
        return 0;
    using Scope = ExtendedPrecisionScope;
    const Extended quotient = Scope::Formed(Extended(extent) / (Extended(maximum) - Extended(minimum)));
    const double stored = Scope::Formed(static_cast<double>(quotient));
    return std::isfinite(stored) ? Extended(stored) : quotient;
}

// Pixels from the minimum to value, rounded half to even as formed.
Extended PixelsFrom(double minimum, double value, Extended factor)
{
    return NearestInteger((Extended(value) - Extended(minimum)) * factor);
}

// The value that many pixels beyond the minimum.
double ValueAt(double minimum, int pixels, Extended factor)
{
    return ExtendedPrecisionScope::Formed(static_cast<double>(Extended(minimum) + Extended(pixels) / factor));
}

// The outline in the arrow's own coordinates, u along it and v across it,
// turned back into screen pixels. `from` and `to` may be cut ends of a
// longer arrow; `length`, `c` and `s` are always those of the whole arrow.
std::vector<PixelPoint> OutlineAlong(PointF from, PointF to, double length, double c, double s)
{
    const auto u = [&](PointF p) { return p.x * c - p.y * s; };
    const auto v = [&](PointF p) { return p.x * s + p.y * c; };
    const auto screen = [&](double pu, double pv) {
        return PixelPoint{Rounded(pu * c + pv * s), Rounded(-pu * s + pv * c)};
    };

    const double uF = u(from);
    const double uT = u(to);
    const double vT = v(to);
    const double h = std::min(RoundHalfEven(length), kArrowHeadLength);
    const double b = kBodyHalfWidth;
    const double headBase = uT - h;

    return {
        screen(uF, vT + b),
        screen(uF, vT - b),
        screen(headBase, vT - b),
        screen(headBase, vT - kArrowHalfWidth),
        PixelPoint{Rounded(to.x), Rounded(to.y)},
        screen(headBase, vT + kArrowHalfWidth),
        screen(headBase, vT + b),
    };
}

struct Segment {
    PointF from;
    PointF to;
};

// The part of the segment inside the rectangle (Liang-Barsky), or nothing.
std::optional<Segment> ClipSegment(PointF from, PointF to, double left, double top, double right, double bottom)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double t0 = 0;
    double t1 = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, from.x - left) || !edge(dx, right - from.x) || !edge(-dy, from.y - top)
        || !edge(dy, bottom - from.y))
        return std::nullopt;
    return Segment{{from.x + t0 * dx, from.y + t0 * dy}, {from.x + t1 * dx, from.y + t1 * dy}};
}

}  // namespace

double RoundHalfEven(double value)
{
    const ExtendedPrecisionScope precision;
    return precision.Formed(static_cast<double>(NearestInteger(Extended(value))));
}

PixelRect ChartFrame::back() const
{
    return {front.left + depth, front.top - depth, front.right + depth, front.bottom - depth};
}

std::vector<PixelPoint> ChartFrame::leftWall() const
{
    return {{front.left, front.top},
            {front.left + depth, front.top - depth},
            {front.left + depth, front.bottom - depth},
            {front.left, front.bottom}};
}

std::vector<PixelPoint> ChartFrame::bottomWall() const
{
    return {{front.left, front.bottom},
            {front.right, front.bottom},
            {front.right + depth, front.bottom - depth},
            {front.left + depth, front.bottom - depth}};
}

std::vector<PixelPoint> ChartFrame::clipRegion() const
{
    const int below = front.bottom + 1;
    return {{front.left, front.top},
            {front.left + depth, front.top - depth},
            {front.right + depth, front.top - depth},
            {front.right + depth, below - depth},
            {front.right, below},
            {front.left, below}};
}

ChartFrame FrameForSize(int width, int height)
{
    ChartFrame frame;
    frame.width = width;
    frame.height = height;
    const int insetX = 5 * width / 100;
    const int insetY = 5 * height / 100;
    frame.chart = {insetX, insetY, width - insetX, height - insetY};
    frame.depth = Rounded(15.0 * frame.chart.width() / 1000.0);
    frame.front = {frame.chart.left, frame.chart.top + frame.depth, frame.chart.right - frame.depth,
                   frame.chart.bottom};
    return frame;
}

PixelPoint AtDepth(PixelPoint p, int z)
{
    return {p.x + z, p.y - z};
}

ChartRanges FiniteRanges(const ArrowList& arrows)
{
    FiniteExtremes x, y;
    for (const Arrow& arrow : arrows.arrows()) {
        x.add(arrow.X);
        y.add(arrow.Y);
    }
    for (const Arrow& arrow : arrows.arrows()) {
        x.add(arrow.EndX);
        y.add(arrow.EndY);
    }
    return {x.lowest, x.highest, y.lowest, y.highest};
}

ValueMapping::ValueMapping(const PixelRect& front, const ChartRanges& ranges) : front_(front), ranges_(ranges)
{
    const ExtendedPrecisionScope precision;
    xFactor_ = Factor(front.width(), ranges.minX, ranges.maxX);
    yFactor_ = Factor(front.height(), ranges.minY, ranges.maxY);
}

// The pixel's offset is added, and the sum rounded to double, inside the
// scope too: under a lowered precision a far pixel would lose its last bits.
double ValueMapping::column(double x) const
{
    if (!std::isfinite(x))
        return x;
    if (ranges_.maxX == ranges_.minX)
        return Middle(front_.left, front_.right);
    const ExtendedPrecisionScope precision;
    return precision.Formed(static_cast<double>(front_.left + PixelsFrom(ranges_.minX, x, xFactor_)));
}

double ValueMapping::row(double y) const
{
    if (!std::isfinite(y))
        return y;
    if (ranges_.maxY == ranges_.minY)
        return Middle(front_.top, front_.bottom);
    const ExtendedPrecisionScope precision;
    return precision.Formed(static_cast<double>(front_.bottom - PixelsFrom(ranges_.minY, y, yFactor_)));
}

double ValueMapping::xAt(int column) const
{
    if (ranges_.maxX == ranges_.minX)
        return ranges_.minX;
    const ExtendedPrecisionScope precision;
    return ValueAt(ranges_.minX, column - front_.left, xFactor_);
}

double ValueMapping::yAt(int row) const
{
    if (ranges_.maxY == ranges_.minY)
        return ranges_.minY;
    const ExtendedPrecisionScope precision;
    return ValueAt(ranges_.minY, front_.bottom - row, yFactor_);
}

std::vector<PixelPoint> ArrowOutline(PixelPoint from, PixelPoint to)
{
    const double dx = to.x - from.x;
    const double dy = from.y - to.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return {};
    return OutlineAlong({double(from.x), double(from.y)}, {double(to.x), double(to.y)}, length, dx / length,
                        dy / length);
}

std::vector<ArrowShape> ArrowShapes(const ArrowList& arrows, const ChartFrame& frame, const ChartRanges& ranges)
{
    const ValueMapping mapping(frame.front, ranges);
    const int z = frame.arrowDepth();
    // Every outline point lies within 7.5 pixels of its arrow's line, and the
    // arrows are moved at most d; cutting beyond this margin changes nothing
    // that can be seen.
    const double margin = 32 + frame.depth;
    const double left = -margin;
    const double top = -margin;
    const double right = frame.width + margin;
    const double bottom = frame.height + margin;
    const auto inside = [&](PointF p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };

    std::vector<ArrowShape> shapes;
    shapes.reserve(arrows.size());
    for (const Arrow& arrow : arrows.arrows()) {
        const PointF from{mapping.column(arrow.X), mapping.row(arrow.Y)};
        const PointF to{mapping.column(arrow.EndX), mapping.row(arrow.EndY)};
        const double dx = to.x - from.x;
        const double dy = from.y - to.y;
        if (!std::isfinite(dx) || !std::isfinite(dy))
            continue;
        const double length = std::hypot(dx, dy);
        if (length == 0 || !std::isfinite(length))
            continue;

        ArrowShape shape;
        shape.fill = arrow.shownColour();
        if (inside(from) && inside(to)) {
            shape.outline = ArrowOutline({Rounded(from.x), Rounded(from.y)}, {Rounded(to.x), Rounded(to.y)});
        } else {
            const auto cut = ClipSegment(from, to, left, top, right, bottom);
            if (!cut)
                continue;
            shape.outline = OutlineAlong(cut->from, cut->to, length, dx / length, dy / length);
        }
        for (PixelPoint& p : shape.outline)
            p = AtDepth(p, z);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

bool ChartZoom::startsDrag(const ChartFrame& frame, PixelPoint press)
{
    return frame.front.contains(press);
}

bool ChartZoom::release(const ChartFrame& frame, const ChartRanges& dataRanges, PixelPoint press, PixelPoint release)
{
    if (std::abs(release.x - press.x) < kMinimumDrag || std::abs(release.y - press.y) < kMinimumDrag)
        return false;

    if (release.x < press.x) {
        const bool changed = !following_;
        following_ = true;
        return changed;
    }

    const ValueMapping mapping(frame.front, shown(dataRanges));
    const auto ordered = [](double a, double b) {
        double low = std::min(a, b);
        double high = std::max(a, b);
        if (high - low < kMinimumWidth)
            high = low + kMinimumWidth;
        return std::pair{low, high};
    };
    const auto [minX, maxX] = ordered(mapping.xAt(press.x), mapping.xAt(release.x));
    const auto [minY, maxY] = ordered(mapping.yAt(std::max(press.y, release.y)),
                                      mapping.yAt(std::min(press.y, release.y)));
    // A range too wide for a double has no values under its pixels.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return false;

    fixed_ = {minX, maxX, minY, maxY};
    following_ = false;
    return true;
}

}  // namespace vantrel
