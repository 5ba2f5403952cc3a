/*
 * Checks the chart geometry against pixels worked out by hand. FrameForSize splits a control into
 * a front face, a back face offset by a depth, and the walls joining them. ValueMapping turns X
 * and Y ranges into rounded columns and rows and back again, and ArrowOutline and ArrowShapes
 * build the arrows to draw. ChartZoom turns mouse drags into shown ranges. Most expectations use
 * the 699 by 409 control of kForm, whose front face spans columns 34 to 656 and rows 29 to 389, so
 * 622 columns carry X and 360 rows carry Y; ties round half to even throughout, and many expected
 * pixels depend on that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/ChartGeometry.h"

using namespace vantrel;

namespace {

// Non-finite inputs for the tests of values that must stay out of ranges and shapes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The form's chart control.
const ChartFrame kForm = FrameForSize(699, 409);

// The nine history arrows of a ladder, given newest price first.
ArrowList History(const std::vector<double>& newestFirst)
{
    // Value-initialised, then filled from the first ten given values. newestFirst needs at least
    // ten entries, and any extra entries are not read.
    Prices prices{};
    for (std::size_t i = 0; i < prices.size(); ++i)
        prices[i] = newestFirst[i];
    ArrowList list;
    DrawHistory(prices, list);
    return list;
}

// The extremes 1.2350 (newest) and 1.2300 (oldest) give a Y range of 0.005 over 360 rows, which
// the row and zoom expectations below rely on.
const std::vector<double> kFalling = {1.2350, 1.2340, 1.2345, 1.2330, 1.2335, 1.2320, 1.2325, 1.2310, 1.2315, 1.2300};

}  // namespace

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(2.5001), 3);
    // -0.2 rounds to a zero, which compares equal to 0 whatever its sign.
    EXPECT_EQ(RoundHalfEven(-0.2), 0);
    // A value that is already whole comes back unchanged, however large it is.
    EXPECT_EQ(RoundHalfEven(1e300), 1e300);
}

TEST(ChartFrame, FormSizeGivesTheBoxOfTheForm)
{
    // The chart box spans 631 columns (34 to 665) and rows 20 to 389.
    EXPECT_EQ(kForm.chart, (PixelRect{34, 20, 665, 389}));
    EXPECT_EQ(kForm.depth, 9);  // 15 per mille of 631 is 9.465
    // The front face gives up the depth of 9 at the top and right, the back face at the left and
    // bottom, so each face is 622 by 360 pixels.
    EXPECT_EQ(kForm.front, (PixelRect{34, 29, 656, 389}));
    EXPECT_EQ(kForm.back(), (PixelRect{43, 20, 665, 380}));
    EXPECT_EQ(kForm.arrowDepth(), 4);
    // Each wall joins matching corners of the two faces, starting from a front-face corner.
    EXPECT_EQ(kForm.leftWall(), (std::vector<PixelPoint>{{34, 29}, {43, 20}, {43, 380}, {34, 389}}));
    EXPECT_EQ(kForm.bottomWall(), (std::vector<PixelPoint>{{34, 389}, {656, 389}, {665, 380}, {43, 380}}));
    // The clip outline follows both faces but reaches one pixel past their bottom edges: 381
    // instead of 380 on the right, and 390 instead of 389 below.
    EXPECT_EQ(kForm.clipRegion(),
              (std::vector<PixelPoint>{{34, 29}, {43, 20}, {665, 20}, {665, 381}, {656, 390}, {34, 390}}));
}

TEST(ChartFrame, DepthRoundsHalfToEven)
{
    EXPECT_EQ(FrameForSize(110, 100).chart.width(), 100);
    // Both are ties: 1.5 goes up to 2 and 4.5 goes down to 4, each to the even neighbour.
    EXPECT_EQ(FrameForSize(110, 100).depth, 2);  // 1.5
    EXPECT_EQ(FrameForSize(332, 100).chart.width(), 300);
    EXPECT_EQ(FrameForSize(332, 100).depth, 4);  // 4.5
}

TEST(ChartFrame, TinyControlDoesNotBreak)
{
    const ChartFrame frame = FrameForSize(0, 0);
    EXPECT_EQ(frame.depth, 0);
    // With no room at all the frame has zero depth, and ArrowShapes still returns at most one
    // shape per arrow.
    EXPECT_TRUE(ArrowShapes(History(kFalling), frame, FiniteRanges(History(kFalling))).size() <= 9);
}

TEST(ValueMapping, HistoryColumnsRunInStepsOf622Ninths)
{
    const ValueMapping mapping(kForm.front, {1, 10, 0, 1});
    // The column for x is 34 + 622 (x - 1) / 9, about 69.11 per step. For x = 6 that is 379.56,
    // which rounds to 380.
    const std::vector<double> expected = {34, 103, 172, 241, 310, 380, 449, 518, 587, 656};
    for (int x = 1; x <= 10; ++x)
        EXPECT_EQ(mapping.column(x), expected[x - 1]) << "x = " << x;
}

TEST(ValueMapping, RowsGrowDownwardsFromTheBottom)
{
    const ValueMapping mapping(kForm.front, {1, 10, 1.2300, 1.2350});
    EXPECT_EQ(mapping.row(1.2300), 389);
    EXPECT_EQ(mapping.row(1.2350), 29);
    // 1.2325 is the middle of the range, so it lies 180 rows above the bottom row 389.
    EXPECT_EQ(mapping.row(1.2325), 209);
}

TEST(ValueMapping, PixelsRoundHalfToEven)
{
    // 622 / 4 = 155.5 pixels per unit: x = 1 lies on 155.5, x = 3 on 466.5.
    const ValueMapping mapping(kForm.front, {0, 4, 0, 1});
    EXPECT_EQ(mapping.column(1), 34 + 156);
    EXPECT_EQ(mapping.column(3), 34 + 466);
}

// Pixels worked out by hand in the extended format: the factor extent /
// (max - min) kept as a double, the product formed in extended and rounded
// half to even. Across -1e308 to 1e308 the range itself is beyond the
// doubles; the factor 360 / 2e308 is 1.8e-306.
struct PixelCase {
    std::string name;
    // When true, the case maps through row() over a Y range; otherwise it maps through column()
    // over an X range.
    bool vertical;
    double minimum;
    double maximum;
    double value;
    // The expected pixel, a whole number held as a double so it can be compared with what row()
    // and column() return.
    double pixel;
};

// Makes gtest print a case by its name alone in messages.
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValueToPixelTest : public testing::TestWithParam<PixelCase> {};

TEST_P(ValueToPixelTest, ProductIsRoundedAsFormedInExtended)
{
    const PixelCase& c = GetParam();
    // The range under test goes to the axis being mapped, and the other axis gets a fixed range.
    const ChartRanges ranges = c.vertical ? ChartRanges{1, 10, c.minimum, c.maximum}
                                          : ChartRanges{c.minimum, c.maximum, 0, 1};
    const ValueMapping mapping(kForm.front, ranges);
    EXPECT_EQ(c.vertical ? mapping.row(c.value) : mapping.column(c.value), c.pixel);
}

// Expected pixels are written as offsets from the bottom row 389 or the left column 34, with the
// product formed in extended precision noted beside each.
const PixelCase kPixelCases[] = {
    {"WholeRangeTop", true, -1e308, 1e308, 1e308, 389 - 360},  // 359.999999999999995
    {"WholeRangeBottom", true, -1e308, 1e308, -1e308, 389},
    {"WholeRangeMiddle", true, -1e308, 1e308, 0, 389 - 180},                                  // 179.999999999999998
    {"WholeRange3_3e307", true, -1e308, 1e308, 3.3e307, 389 - 239},                           // 239.399999999999995
    {"WholeRangeMinus7_7e307", true, -1e308, 1e308, -7.7e307, 389 - 41},                      // 41.4000000000000045
    {"WholeRangeColumn", false, -1e308, 1e308, 5e307, 34 + 467},                              // 466.500000000000035
    {"LargestDoubles", true, -1.7976931348623157e308, 1.7976931348623157e308, 0, 389 - 180},  // 180.000000000000008
    // In doubles, 1.2312 - 1.2309 and the product come out at 67.5, which
    // rounds to 68; formed in extended the product is 67.4999999999999962.
    {"JustBelowAHalfPixel", true, 1.2309, 1.2325, 1.2312, 389 - 67},
    {"ExactHalfGoesToEven", false, 0, 4, 1, 34 + 156},  // 155.5
    // 360 / 1e-310 is beyond the doubles; the factor stays as formed rather
    // than turning infinite.
    {"RangeNarrowerThanTheDoublesReach", true, 0, 1e-310, 2.5e-311, 389 - 90},  // 90.0000000000044
    // Far outside a zoomed range the row needs 38 bits: taken from the bottom
    // and rounded with 24 it would come out as -179999997952.
    {"FarOutsideANarrowRange", true, 0, 1e-9, 0.5, 389 - 180000000000.0},  // 179999999999.999989
};

INSTANTIATE_TEST_SUITE_P(Cases, ValueToPixelTest, testing::ValuesIn(kPixelCases),
                         [](const testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

TEST(ValueMapping, ZeroRangeMapsToTheMiddle)
{
    const ValueMapping mapping(kForm.front, {5, 5, 1.25, 1.25});
    // A zero-width range sends every value to the middle of the face and every pixel back to the
    // single value, so 7 and -3 land where 5 and 1.25 do.
    EXPECT_EQ(mapping.column(5), 345);  // (34 + 656) / 2
    EXPECT_EQ(mapping.column(7), 345);
    EXPECT_EQ(mapping.row(1.25), 209);  // (29 + 389) / 2
    EXPECT_EQ(mapping.row(-3), 209);
    EXPECT_EQ(mapping.xAt(100), 5);
    EXPECT_EQ(mapping.yAt(100), 1.25);
}

TEST(ValueMapping, InverseGivesTheValueUnderAPixel)
{
    const ValueMapping mapping(kForm.front, {1, 10, 1.2300, 1.2350});
    EXPECT_DOUBLE_EQ(mapping.xAt(34), 1);
    EXPECT_DOUBLE_EQ(mapping.xAt(656), 10);
    EXPECT_DOUBLE_EQ(mapping.yAt(389), 1.2300);
    EXPECT_DOUBLE_EQ(mapping.yAt(29), 1.2350);
    for (int column : {34, 100, 345, 656})
        EXPECT_EQ(mapping.column(mapping.xAt(column)), column);
}

TEST(ValueMapping, ValuesThatAreNotFiniteStayNotFinite)
{
    const ValueMapping mapping(kForm.front, {1, 10, 1.2300, 1.2350});
    // The mapping does not clamp NaN or infinity; they come out as non-finite pixels.
    EXPECT_TRUE(std::isnan(mapping.row(kNaN)));
    EXPECT_FALSE(std::isfinite(mapping.row(kInf)));
    EXPECT_FALSE(std::isfinite(mapping.column(-kInf)));
}

struct OutlineCase {
    std::string name;
    PixelPoint from;
    PixelPoint to;
    // Seven points in the order given by the comment on the instantiation, or none when there is
    // nothing to draw.
    std::vector<PixelPoint> outline;
};

void PrintTo(const OutlineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArrowOutlineTest : public testing::TestWithParam<OutlineCase> {};

// Diagonal trace: the length is 50, so the head base lies 12 back from the tip, at (122.8, 69.6).
// Adding ±4 along the normal (0.8, 0.6) gives body ends (119.6, 67.2) and (126, 72); ±7.5 gives
// head corners (116.8, 65.1) and (128.8, 74.1). The tail works the same way: (103.2, 102.4) rounds
// to (103, 102).
TEST_P(ArrowOutlineTest, SevenPointsRoundedToPixels)
{
    const OutlineCase& c = GetParam();
    // LongRight trace: a body half-width of 4 gives tail rows 205 and 213, the 12-pixel head makes
    // the body end at 103 - 12 = 91, and the head half-width of 7.5 gives rows 201.5 and 216.5.
    EXPECT_EQ(ArrowOutline(c.from, c.to), c.outline);
}

// Worked by hand: tail corners, body end, head corner, tip, head corner, body end.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowOutlineTest,
    testing::Values(
        // 69 pixels to the right; 201.5 and 216.5 round to the even 202 and 216.
        OutlineCase{"LongRight",
                    {34, 209},
                    {103, 209},
                    {{34, 213}, {34, 205}, {91, 205}, {91, 202}, {103, 209}, {91, 216}, {91, 213}}},
        // 8 pixels long: the head is the whole arrow and the body has no length.
        OutlineCase{"ShorterThanTheHead",
                    {100, 100},
                    {108, 100},
                    {{100, 104}, {100, 96}, {100, 96}, {100, 92}, {108, 100}, {100, 108}, {100, 104}}},
        OutlineCase{"StraightUp",
                    {200, 300},
                    {200, 100},
                    {{204, 300}, {196, 300}, {196, 112}, {192, 112}, {200, 100}, {208, 112}, {204, 112}}},
        OutlineCase{"PointingLeft",
                    {300, 50},
                    {100, 50},
                    {{300, 46}, {300, 54}, {112, 54}, {112, 58}, {100, 50}, {112, 42}, {112, 46}}},
        // A 3-4-5 triangle up and to the right: c = 0.6, s = 0.8.
        OutlineCase{"DiagonalUpRight",
                    {100, 100},
                    {130, 60},
                    {{103, 102}, {97, 98}, {120, 67}, {117, 65}, {130, 60}, {129, 74}, {126, 72}}},
        OutlineCase{"ZeroLength", {50, 50}, {50, 50}, {}}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

TEST(FiniteRanges, EqualTheListsRangesForFiniteData)
{
    const ArrowList list = History(kFalling);
    // For finite data FiniteRanges equals the list's own extremes, and an empty list gives all
    // zeros.
    EXPECT_EQ(FiniteRanges(list), (ChartRanges{list.MinX(), list.MaxX(), list.MinY(), list.MaxY()}));
    EXPECT_EQ(FiniteRanges(ArrowList{}), (ChartRanges{0, 0, 0, 0}));
}

TEST(FiniteRanges, LeaveOutValuesThatAreNotFinite)
{
    ArrowList list;
    list.AppendArrow(1, kNaN, 2, 1.5, {}, SeriesColour);
    list.AppendArrow(2, 1.5, 3, kInf, {}, SeriesColour);
    list.AppendArrow(3, -kInf, 4, 1.25, {}, SeriesColour);
    // X keeps 1 to 4 because every X is finite; of the Y values only 1.5, 1.5 and 1.25 count.
    EXPECT_EQ(FiniteRanges(list), (ChartRanges{1, 4, 1.25, 1.5}));

    ArrowList allNaN;
    allNaN.AppendArrow(1, kNaN, 2, kNaN, {}, SeriesColour);
    // With no finite Y the vertical range falls back to 0 to 0, while the X range still stands.
    EXPECT_EQ(FiniteRanges(allNaN), (ChartRanges{1, 2, 0, 0}));
}

TEST(ArrowShapes, HistoryArrowsLieAtHalfDepthInListOrder)
{
    ArrowList list = History(kFalling);
    list.AppendArrow(10, 1.2350, 11, 1.2360, {}, 0x0000FF00);
    const auto shapes = ArrowShapes(list, kForm, FiniteRanges(list));
    ASSERT_EQ(shapes.size(), 10u);
    const ValueMapping mapping(kForm.front, FiniteRanges(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each tip sits 4 right and 4 up from its mapped end, the arrowDepth of this frame.
        const PixelPoint tip{int(mapping.column(list[i].EndX)) + 4, int(mapping.row(list[i].EndY)) - 4};
        EXPECT_EQ(shapes[i].outline.at(4), tip) << "arrow " << i;
        // History arrows are filled with SeriesColor, and the appended arrow keeps the colour it
        // was given.
        EXPECT_EQ(shapes[i].fill, i < 9 ? SeriesColor : 0x0000FF00u);
    }
    // The prediction reaches the top right corner of the front face.
    EXPECT_EQ(shapes[9].outline[4], (PixelPoint{660, 25}));
}

TEST(ArrowShapes, EqualPricesLieOnTheMiddleRow)
{
    const ArrowList list = History(std::vector<double>(10, 1.25));
    const auto shapes = ArrowShapes(list, kForm, FiniteRanges(list));
    ASSERT_EQ(shapes.size(), 9u);
    for (const ArrowShape& shape : shapes) {
        EXPECT_EQ(shape.outline[4].y, 205);                 // row 209, four up
        EXPECT_GT(shape.outline[4].x, shape.outline[0].x);  // pointing right
    }
}

TEST(ArrowShapes, LadderAcrossTheWholeDoubleRangeDrawsEveryArrow)
{
    // Oldest first: -1e308, 1e308, 0, 5e307, -5e307, 3.3e307, -7.7e307, 1e308, -1e308, 1.23e307.
    const ArrowList list = History({1.23e307, -1e308, 1e308, -7.7e307, 3.3e307, -5e307, 5e307, 0, 1e308, -1e308});
    const auto shapes = ArrowShapes(list, kForm, FiniteRanges(list));
    ASSERT_EQ(shapes.size(), 9u);
    // The rows of the ends by hand, as in ValueToPixelTest; columns 34 + 622 (x - 1) / 9.
    const int endRows[] = {29, 209, 119, 299, 150, 348, 29, 389, 187};
    const int endColumns[] = {103, 172, 241, 310, 380, 449, 518, 587, 656};
    for (std::size_t i = 0; i < shapes.size(); ++i)
        EXPECT_EQ(shapes[i].outline.at(4), (PixelPoint{endColumns[i] + 4, endRows[i] - 4})) << "arrow " << i + 1;
}

TEST(ArrowShapes, ArrowsWithValuesThatAreNotFiniteAreLeftOut)
{
    ArrowList list = History({1.2350, 1.2340, kNaN, 1.2330, kInf, 1.2320, 1.2325, -kInf, 1.2315, 1.2300});
    // The bad values sit at newest-first indexes 2, 4 and 7 and spoil the arrows for the pairs
    // (1,2), (2,3), (3,4), (4,5), (6,7) and (7,8). Only the pairs (0,1), (5,6) and (8,9) remain.
    const auto shapes = ArrowShapes(list, kForm, FiniteRanges(list));
    // Each bad price spoils the two arrows that meet at it.
    EXPECT_EQ(shapes.size(), 3u);
    for (const ArrowShape& shape : shapes)
        for (PixelPoint p : shape.outline) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 699);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 409);
        }
}

TEST(ArrowShapes, FarReachingArrowIsCutBeyondTheControl)
{
    // Zoomed so deep that the arrow's end lies about 1e12 pixels away.
    ArrowList list;
    list.AppendArrow(1, 1.25, 2, 1.25, {}, SeriesColour);
    // One X unit spans 622 / 1e-10 columns, so X = 2 maps about 6.2e12 columns right of 34. Y 1.25
    // is the middle of 1.2 to 1.3, which is row 209.
    const ChartRanges ranges{1, 1 + 1e-10, 1.2, 1.3};
    const auto shapes = ArrowShapes(list, kForm, ranges);
    ASSERT_EQ(shapes.size(), 1u);
    const auto& outline = shapes[0].outline;
    // The tail and the body edges are those of the whole arrow; the cut end
    // lies outside the control.
    EXPECT_EQ(outline[0], (PixelPoint{34 + 4, 213 - 4}));
    EXPECT_EQ(outline[1], (PixelPoint{34 + 4, 205 - 4}));
    EXPECT_EQ(outline[2].y, 205 - 4);
    EXPECT_GT(outline[2].x, 699);
    // The cut end lies past the right edge 699 but within 100 columns of it, far short of where
    // the arrow would end.
    EXPECT_LT(outline[2].x, 699 + 100);

    // Both ends far away, on either side: only the body crosses the box.
    ArrowList across;
    across.AppendArrow(-1e3, 1.25, 1e3, 1.25, {}, SeriesColour);
    const auto crossing = ArrowShapes(across, kForm, ranges);
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_LT(crossing[0].outline[0].x, 0);
    EXPECT_GT(crossing[0].outline[4].x, 699);
    // Only the body remains to draw, so the first point stays on the body edge at row 209 (213
    // shifted up by 4).
    EXPECT_EQ(crossing[0].outline[0].y, 209);

    // Entirely off the control: nothing to draw.
    ArrowList away;
    away.AppendArrow(5, 1.25, 6, 1.25, {}, SeriesColour);
    // X 5 to 6 maps far to the right of the control, so no shape is returned.
    EXPECT_TRUE(ArrowShapes(away, kForm, ranges).empty());
}

// Each test starts from the history of kFalling and a fresh ChartZoom.
class ChartZoomTest : public testing::Test {
protected:
    ArrowList list = History(kFalling);
    // Recomputed from list on every call, so a test that changes list sees the new ranges.
    ChartRanges data() const { return FiniteRanges(list); }
    ChartZoom zoom;
};

TEST_F(ChartZoomTest, StartsFollowingTheData)
{
    EXPECT_TRUE(zoom.followsData());
    // While following the data, shown() returns the given ranges unchanged.
    EXPECT_EQ(zoom.shown(data()), data());
}

TEST_F(ChartZoomTest, PressMustLieOnTheFrontFaceEdgesIncluded)
{
    // A press starts a drag only inside the front face, columns 34 to 656 and rows 29 to 389,
    // edges included.
    EXPECT_TRUE(ChartZoom::startsDrag(kForm, {34, 29}));
    EXPECT_TRUE(ChartZoom::startsDrag(kForm, {656, 389}));
    EXPECT_TRUE(ChartZoom::startsDrag(kForm, {300, 200}));
    EXPECT_FALSE(ChartZoom::startsDrag(kForm, {33, 200}));
    EXPECT_FALSE(ChartZoom::startsDrag(kForm, {657, 200}));
    EXPECT_FALSE(ChartZoom::startsDrag(kForm, {300, 28}));
    EXPECT_FALSE(ChartZoom::startsDrag(kForm, {300, 390}));
    EXPECT_FALSE(ChartZoom::startsDrag(kForm, {660, 25}));  // on the back face only
}

TEST_F(ChartZoomTest, SixteenPixelsEitherWayDoNothing)
{
    // A drag must exceed 16 pixels both across and vertically. A move of exactly 16 in either
    // direction is refused, and the view keeps following the data.
    EXPECT_FALSE(zoom.release(kForm, data(), {100, 100}, {116, 200}));
    EXPECT_FALSE(zoom.release(kForm, data(), {100, 100}, {200, 116}));
    EXPECT_FALSE(zoom.release(kForm, data(), {100, 100}, {200, 84}));
    EXPECT_TRUE(zoom.followsData());
}

TEST_F(ChartZoomTest, DragToTheRightZoomsToTheValuesUnderTheRectangle)
{
    ASSERT_TRUE(zoom.release(kForm, data(), {100, 100}, {117, 200}));
    EXPECT_FALSE(zoom.followsData());
    const ChartRanges shown = zoom.shown(data());
    // Columns 100 and 117 lie 66 and 83 past the left edge 34, each column worth 9 / 622 of X.
    // Rows 200 and 100 lie 189 and 289 above row 389, each row worth 0.005 / 360 of Y.
    EXPECT_NEAR(shown.minX, 1 + 66 * 9 / 622.0, 1e-12);
    EXPECT_NEAR(shown.maxX, 1 + 83 * 9 / 622.0, 1e-12);
    EXPECT_NEAR(shown.minY, 1.2300 + 189 * 0.005 / 360, 1e-12);
    EXPECT_NEAR(shown.maxY, 1.2300 + 289 * 0.005 / 360, 1e-12);

    // The rectangle now fills the front face.
    const ValueMapping before(kForm.front, data());
    const ValueMapping after(kForm.front, shown);
    // Mapping the old values through the new ranges sends the rectangle's corners to the corners
    // of the face.
    EXPECT_EQ(after.column(before.xAt(100)), 34);
    EXPECT_EQ(after.column(before.xAt(117)), 656);
    EXPECT_EQ(after.row(before.yAt(200)), 389);
    EXPECT_EQ(after.row(before.yAt(100)), 29);
}

TEST_F(ChartZoomTest, UpwardDragToTheRightAlsoZooms)
{
    ChartZoom downwards;
    ASSERT_TRUE(downwards.release(kForm, data(), {100, 100}, {200, 200}));
    ASSERT_TRUE(zoom.release(kForm, data(), {100, 200}, {200, 100}));
    // The vertical direction of the drag does not matter: the same rectangle gives the same
    // ranges.
    EXPECT_EQ(zoom.shown(data()), downwards.shown(data()));
}

TEST_F(ChartZoomTest, DragToTheLeftUndoesEveryZoom)
{
    ASSERT_TRUE(zoom.release(kForm, data(), {100, 100}, {300, 300}));
    ASSERT_TRUE(zoom.release(kForm, data(), {100, 100}, {300, 300}));   // deeper
    EXPECT_FALSE(zoom.release(kForm, data(), {300, 300}, {284, 200}));  // too short
    EXPECT_FALSE(zoom.followsData());
    // One long enough leftward drag returns to the data, however many zooms were stacked.
    EXPECT_TRUE(zoom.release(kForm, data(), {300, 300}, {200, 100}));
    EXPECT_TRUE(zoom.followsData());
    EXPECT_EQ(zoom.shown(data()), data());
    // With nothing left to undo, a leftward drag returns false.
    EXPECT_FALSE(zoom.release(kForm, data(), {300, 300}, {200, 400}));  // nothing to undo
}

TEST_F(ChartZoomTest, SecondZoomWorksOnTheZoomedRanges)
{
    ASSERT_TRUE(zoom.release(kForm, data(), {34, 29}, {345, 209}));  // left half, top half
    const ChartRanges first = zoom.shown(data());
    // Column 345 is 311 columns, half of 622, past 34, so X 1 to 10 is cut at 5.5.
    EXPECT_NEAR(first.maxX, 5.5, 1e-12);
    ASSERT_TRUE(zoom.release(kForm, data(), {34, 29}, {345, 209}));
    EXPECT_NEAR(zoom.shown(data()).minX, 1, 1e-12);
    // The second zoom halves the zoomed range 1 to 5.5 and gives 3.25, not half of the data's
    // range.
    EXPECT_NEAR(zoom.shown(data()).maxX, 3.25, 1e-12);
}

TEST_F(ChartZoomTest, ListChangesKeepAZoom)
{
    ASSERT_TRUE(zoom.release(kForm, data(), {100, 100}, {300, 300}));
    const ChartRanges zoomed = zoom.shown(data());
    list.AppendArrow(10, 1.2350, 11, 1.2400, {}, 0x00FF0000);
    EXPECT_NE(data(), FiniteRanges(History(kFalling)));
    // The zoom holds its own ranges, so neither growing the list nor clearing it moves them.
    EXPECT_EQ(zoom.shown(data()), zoomed);
    list.clear();
    EXPECT_EQ(zoom.shown(data()), zoomed);
}

TEST_F(ChartZoomTest, ZoomsIntoARangeWiderThanTheDoubles)
{
    list = History({1e308, -1e308, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(zoom.release(kForm, data(), {34, 29}, {345, 209}));  // the top half
    const ChartRanges shown = zoom.shown(data());
    // The top half of -1e308 to 1e308 is 0 to 1e308, with the tolerance allowing for rounding at
    // this size. 5e307 then maps to the middle row 209.
    EXPECT_NEAR(shown.minY, 0, 1e293);
    EXPECT_NEAR(shown.maxY, 1e308, 1e293);
    EXPECT_EQ(ValueMapping(kForm.front, shown).row(5e307), 209);
}

TEST_F(ChartZoomTest, ZoomedRangeIsAtLeastTheMinimumWide)
{
    list = History(std::vector<double>(10, 1.25));  // no vertical range
    ASSERT_TRUE(zoom.release(kForm, data(), {100, 100}, {300, 300}));
    const ChartRanges shown = zoom.shown(data());
    EXPECT_EQ(shown.minY, 1.25);
    // A zero vertical range widens upwards from its value by kMinimumWidth instead of staying
    // empty.
    EXPECT_EQ(shown.maxY, 1.25 + ChartZoom::kMinimumWidth);

    // Seventeen pixels at a time, until the horizontal range hits the minimum.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(zoom.release(kForm, data(), {100, 100}, {117, 117}));
    EXPECT_NEAR(zoom.shown(data()).maxX - zoom.shown(data()).minX, ChartZoom::kMinimumWidth, 1e-15);
    EXPECT_NEAR(zoom.shown(data()).maxY - zoom.shown(data()).minY, ChartZoom::kMinimumWidth, 1e-15);
}
