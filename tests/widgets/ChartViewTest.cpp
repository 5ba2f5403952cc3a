#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPolygon>
#include <QRegion>
#include <QTest>
#include <QtMath>

#include "core/ChartGeometry.h"
#include "widgets/ChartView.h"

using namespace vantrel;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kLightYellow(255, 255, 128);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const std::vector<double> kFalling = {1.2350, 1.2340, 1.2345, 1.2330, 1.2335, 1.2320, 1.2325, 1.2310, 1.2315, 1.2300};

void FillHistory(ArrowList& list, const std::vector<double>& newestFirst)
{
    Prices prices{};
    for (std::size_t i = 0; i < prices.size(); ++i)
        prices[i] = newestFirst[i];
    DrawHistory(prices, list);
}

std::string Name(const QColor& c)
{
    return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + ")";
}

// A chart of the form's size over a list that the test fills.
class ChartViewTest : public testing::Test {
protected:
    ChartViewTest() { view.resize(699, 409); }

    QImage Grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The view drawn at a screen density of `scale` device pixels to one
    // logical pixel.
    QImage RenderAt(qreal scale)
    {
        QImage image(qCeil(view.width() * scale), qCeil(view.height() * scale), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        view.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held = Qt::LeftButton)
    {
        if (type == QEvent::MouseButtonRelease)
            held = Qt::NoButton;
        QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }

    ChartView view;
    ArrowList& list = view.series();
    const ChartFrame box = FrameForSize(699, 409);
};

#define EXPECT_PIXEL(image, x, y, colour) \
    EXPECT_EQ(Name((image).pixelColor(x, y)), Name(colour)) << "at (" << (x) << ", " << (y) << ")"

}  // namespace

TEST_F(ChartViewTest, EmptyListDrawsOnlyTheBox)
{
    const QImage image = Grab();
    // Back wall: outline only, its corners at (43, 20) and (665, 380).
    EXPECT_PIXEL(image, 43, 20, kBlack);
    EXPECT_PIXEL(image, 665, 20, kBlack);
    EXPECT_PIXEL(image, 665, 380, kBlack);
    EXPECT_PIXEL(image, 300, 20, kBlack);
    EXPECT_PIXEL(image, 665, 200, kBlack);
    EXPECT_PIXEL(image, 300, 200, kWhite);
    // Left wall: light yellow between x = 34 and 43, outlined black.
    EXPECT_PIXEL(image, 34, 29, kBlack);
    EXPECT_PIXEL(image, 34, 389, kBlack);
    EXPECT_PIXEL(image, 34, 200, kBlack);
    EXPECT_PIXEL(image, 43, 200, kBlack);
    EXPECT_PIXEL(image, 38, 200, kLightYellow);
    EXPECT_PIXEL(image, 42, 30, kLightYellow);
    EXPECT_PIXEL(image, 35, 35, kLightYellow);
    // Bottom wall: white between y = 380 and 389, outlined black.
    EXPECT_PIXEL(image, 656, 389, kBlack);
    EXPECT_PIXEL(image, 300, 389, kBlack);
    EXPECT_PIXEL(image, 300, 380, kBlack);
    EXPECT_PIXEL(image, 300, 385, kWhite);
    EXPECT_PIXEL(image, 660, 385, kBlack);  // on its right edge, from (656, 389) to (665, 380)
    // No front outline, no axes, no border.
    EXPECT_PIXEL(image, 656, 200, kWhite);
    EXPECT_PIXEL(image, 300, 29, kWhite);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 34 || x > 665 || y < 20 || y > 389)
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << "at (" << x << ", " << y << ")";
}

TEST_F(ChartViewTest, ArrowIsFilledSilverAndOutlinedGray)
{
    // No vertical range: the arrow lies on row 209, four up at row 205, and
    // spans the front face, moved four right.
    list.AppendArrow(1, 1.25, 2, 1.25, {}, SeriesColour);
    const QImage image = Grab();
    EXPECT_PIXEL(image, 300, 205, kSilver);
    EXPECT_PIXEL(image, 300, 203, kSilver);
    EXPECT_PIXEL(image, 300, 201, kGray);  // body edges at 205 -+ 3.75
    EXPECT_PIXEL(image, 300, 209, kGray);
    EXPECT_PIXEL(image, 300, 200, kWhite);
    EXPECT_PIXEL(image, 300, 210, kWhite);
    EXPECT_PIXEL(image, 38, 205, kGray);     // tail
    EXPECT_PIXEL(image, 655, 205, kSilver);  // head
    EXPECT_PIXEL(image, 648, 199, kGray);    // head corner (648, 198) ...
    EXPECT_PIXEL(image, 660, 205, kGray);    // ... and tip
    EXPECT_PIXEL(image, 661, 205, kWhite);
}

struct SignalCase {
    std::string name;
    PackedColour packed;
    QColor shown;
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PredictionColourTest : public ChartViewTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(PredictionColourTest, PredictionIsFilledInTheSignalsColour)
{
    FillHistory(list, kFalling);
    list.AppendArrow(10, 1.2350, 11, 1.2360, {}, GetParam().packed);
    const QImage image = Grab();

    const auto shapes = ArrowShapes(list, box, FiniteRanges(list));
    ASSERT_EQ(shapes.size(), 10u);
    const auto& prediction = shapes[9].outline;
    const QPoint bodyCentre((prediction[0].x + prediction[2].x) / 2, (prediction[0].y + prediction[2].y) / 2);
    EXPECT_PIXEL(image, bodyCentre.x(), bodyCentre.y(), GetParam().shown);
    const auto& history = shapes[4].outline;
    EXPECT_PIXEL(image, (history[0].x + history[2].x) / 2, (history[0].y + history[2].y) / 2, kSilver);
    // The prediction's tip is in the top right corner of the front face, at half depth.
    EXPECT_PIXEL(image, 660, 25, kGray);
}

TEST_P(PredictionColourTest, AFlatPredictionContinuesTheMiddleRow)
{
    // Ten equal prices and a prediction that stays at the price: no vertical
    // range, so every arrow lies on row 209, drawn at 205. x runs 1 to 11:
    // the ninth history arrow spans columns 532 to 594, the prediction 594
    // to 656, both moved four right.
    FillHistory(list, std::vector<double>(10, 1.25));
    list.AppendArrow(10, 1.25, 11, 1.25, {}, GetParam().packed);
    const QImage image = Grab();
    for (const int y : {203, 205, 207})
        EXPECT_PIXEL(image, 623, y, GetParam().shown);
    EXPECT_PIXEL(image, 655, 205, GetParam().shown);  // in the head
    EXPECT_PIXEL(image, 623, 201, kGray);
    EXPECT_PIXEL(image, 623, 209, kGray);
    EXPECT_PIXEL(image, 623, 200, kWhite);
    EXPECT_PIXEL(image, 623, 210, kWhite);
    EXPECT_PIXEL(image, 660, 205, kGray);  // the tip
    EXPECT_PIXEL(image, 661, 205, kWhite);
    EXPECT_PIXEL(image, 565, 205, kSilver);
    // One unbroken line from the first tail to the prediction's tip, and
    // nothing off it: the heads reach 7.5 pixels either side.
    for (int x = 38; x <= 660; ++x)
        ASSERT_NE(image.pixelColor(x, 205), kWhite) << "the line breaks at column " << x;
    for (int x = 44; x < 665; ++x) {
        ASSERT_EQ(image.pixelColor(x, 196), kWhite) << "above the line at column " << x;
        ASSERT_EQ(image.pixelColor(x, 214), kWhite) << "below the line at column " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, PredictionColourTest,
                         testing::Values(SignalCase{"BuyLime", 0x0000FF00, QColor(0, 255, 0)},
                                         SignalCase{"NoTradeYellow", 0x0000FFFF, QColor(255, 255, 0)},
                                         SignalCase{"SellBlue", 0x00FF0000, QColor(0, 0, 255)}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

TEST_F(ChartViewTest, ArrowsChangeNothingOutsideTheBox)
{
    const QImage empty = Grab();
    const QRegion region(QPolygon(
        {QPoint(34, 29), QPoint(43, 20), QPoint(665, 20), QPoint(665, 381), QPoint(656, 390), QPoint(34, 390)}));
    const auto changedInside = [&](const QImage& drawn) {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == empty.pixel(x, y))
                    continue;
                if (region.contains(QPoint(x, y)))
                    ++inside;
                else if (outside++ == 0)
                    ADD_FAILURE() << "first changed pixel outside the box at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(outside, 0);
        return inside;
    };
    FillHistory(list, kFalling);
    EXPECT_GT(changedInside(Grab()), 1000);

    // Zoomed in, the arrows run far beyond the box on every side.
    Drag({200, 150}, {300, 250});
    ASSERT_FALSE(view.zoom().followsData());
    const QImage zoomed = Grab();
    EXPECT_GT(changedInside(zoomed), 1000);
    // Arrows leave it through the right and the bottom edge.
    const auto silverAlong = [&](int x0, int y0, int dx, int dy, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += zoomed.pixelColor(x0 + i * dx, y0 + i * dy) == kSilver;
        return count;
    };
    EXPECT_GT(silverAlong(664, 21, 0, 1, 359), 0);
    EXPECT_GT(silverAlong(35, 389, 1, 0, 620), 0);
}

TEST_F(ChartViewTest, ValuesThatAreNotFiniteDrawTheRest)
{
    FillHistory(list, {1.2350, 1.2340, kNaN, 1.2330, kInf, 1.2320, 1.2325, -kInf, 1.2315, 1.2300});
    list.AppendArrow(10, 1.2350, 11, kNaN, {}, 0x0000FF00);
    const QImage image = Grab();
    int silver = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            silver += image.pixelColor(x, y) == kSilver;
            if (x < 34 || x > 665 || y < 20 || y > 389)
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << "at (" << x << ", " << y << ")";
        }
    EXPECT_GT(silver, 100);

    ChartView other;
    other.series().AppendArrow(1, kNaN, 2, kInf, {}, SeriesColour);
    other.resize(699, 409);
    EXPECT_EQ(other.grab().toImage().pixelColor(38, 200), kLightYellow);
}

TEST_F(ChartViewTest, DragShowsARectangleThatLeavesNoTrace)
{
    const QImage before = Grab();
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {300, 250}, Qt::NoButton);
    const QImage during = Grab();
    EXPECT_PIXEL(during, 200, 100, kBlack);
    EXPECT_PIXEL(during, 300, 200, kBlack);
    EXPECT_PIXEL(during, 200, 250, kBlack);
    EXPECT_PIXEL(during, 100, 200, kBlack);
    EXPECT_PIXEL(during, 200, 200, kWhite);
    Mouse(QEvent::MouseMove, {120, 120}, Qt::NoButton);  // the rectangle follows the mouse
    const QImage following = Grab();
    EXPECT_PIXEL(following, 200, 100, kWhite);
    EXPECT_PIXEL(following, 110, 120, kBlack);
    Mouse(QEvent::MouseButtonRelease, {300, 250}, Qt::LeftButton);
    EXPECT_FALSE(view.zoom().followsData());
    EXPECT_EQ(Grab(), before);  // an empty list looks the same zoomed
}

// A drag whose release the view cannot see ends without zooming: later moves
// draw no rectangle, even with the button held, and a release zooms nothing.
enum class DragInterruption { ButtonUpUnseen, PressedAgainOutsideTheBox, ViewHidden, ModalWindow };

struct InterruptionCase {
    const char* name;
    DragInterruption interruption;
};

void PrintTo(const InterruptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class InterruptedDragTest : public ChartViewTest, public testing::WithParamInterface<InterruptionCase> {};

TEST_P(InterruptedDragTest, EndsWithoutZoomingAndLeavesNoRectangle)
{
    FillHistory(list, kFalling);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage before = Grab();
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {300, 250}, Qt::NoButton);
    ASSERT_NE(Grab(), before) << "no rectangle while dragging";

    QDialog modal;
    switch (GetParam().interruption) {
    case DragInterruption::ButtonUpUnseen: Mouse(QEvent::MouseMove, {320, 270}, Qt::NoButton, Qt::NoButton); break;
    case DragInterruption::PressedAgainOutsideTheBox:
        Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
        Mouse(QEvent::MouseMove, {320, 270}, Qt::NoButton);
        break;
    case DragInterruption::ViewHidden:
        view.hide();
        view.show();
        break;
    case DragInterruption::ModalWindow:
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        modal.hide();
        break;
    }
    Mouse(QEvent::MouseMove, {340, 290}, Qt::NoButton);
    EXPECT_EQ(Grab(), before);
    Mouse(QEvent::MouseButtonRelease, {340, 290}, Qt::LeftButton);
    EXPECT_TRUE(view.zoom().followsData());
    EXPECT_EQ(Grab(), before);

    Drag({100, 100}, {300, 250});  // the next drag zooms as ever
    EXPECT_FALSE(view.zoom().followsData());
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptedDragTest,
                         testing::Values(InterruptionCase{"ButtonUpUnseen", DragInterruption::ButtonUpUnseen},
                                         InterruptionCase{"PressedAgainOutsideTheBox",
                                                          DragInterruption::PressedAgainOutsideTheBox},
                                         InterruptionCase{"ViewHidden", DragInterruption::ViewHidden},
                                         InterruptionCase{"ModalWindow", DragInterruption::ModalWindow}),
                         [](const testing::TestParamInfo<InterruptionCase>& info) { return info.param.name; });

// A ladder across the whole double range: the range itself, 2e308, is beyond
// the doubles, the factor 360 / 2e308 is not. The rows worked out by hand in
// the extended format, product rounded half to even: (y + 1e308) x 1.8e-306
// is 359.999999999999995 for 1e308, 179.999999999999998 for 0,
// 239.399999999999995 for 3.3e307, 41.4000000000000045 for -7.7e307 and
// 202.139999999999997 for 1.23e307.
TEST_F(ChartViewTest, LadderAcrossTheWholeDoubleRangeDrawsEveryArrowInPlace)
{
    // Oldest first: -1e308, 1e308, 0, 5e307, -5e307, 3.3e307, -7.7e307, 1e308, -1e308, 1.23e307.
    FillHistory(list, {1.23e307, -1e308, 1e308, -7.7e307, 3.3e307, -5e307, 5e307, 0, 1e308, -1e308});
    const int rows[] = {389, 389 - 360, 389 - 180, 389 - 270, 389 - 90, 389 - 239, 389 - 41, 389 - 360, 389, 389 - 202};
    const int columns[] = {34, 103, 172, 241, 310, 380, 449, 518, 587, 656};
    const QImage image = Grab();
    for (int k = 0; k < 9; ++k) {
        // The tip at half depth, four right and four up, and the body
        // halfway along, silver.
        EXPECT_PIXEL(image, columns[k + 1] + 4, rows[k + 1] - 4, kGray) << "tip of arrow " << k + 1;
        const QPoint tail(columns[k] + 4, rows[k] - 4);
        const QPoint tip(columns[k + 1] + 4, rows[k + 1] - 4);
        const QPoint middle = (tail + tip) / 2;
        EXPECT_PIXEL(image, middle.x(), middle.y(), kSilver) << "body of arrow " << k + 1;
    }
}

// At every screen density each line of the chart is one logical pixel: a
// line covers the device pixels of its logical pixel, and the picture is the
// one at a density of 1 to within a pixel.
class ChartDensityTest : public ChartViewTest, public testing::WithParamInterface<qreal> {
protected:
    void SetUp() override
    {
        FillHistory(list, kFalling);
        list.AppendArrow(10, 1.2300, 11, 1.2290, {}, 0x00FF0000);
    }
    qreal scale() const { return GetParam(); }
    // The device pixels that overlap logical pixel p.
    int FirstDevicePixel(int p) const { return qFloor(p * scale()); }
    int LastDevicePixel(int p) const { return qCeil((p + 1) * scale()) - 1; }
};

TEST_P(ChartDensityTest, BoxLinesCoverTheirLogicalPixel)
{
    const QImage image = RenderAt(scale());
    struct Probe {
        const char* name;
        bool horizontalLine;
        int line;   // the logical row or column of the line
        int along;  // a logical position along it
    };
    const Probe probes[] = {
        {"back wall top", true, 20, 300},    {"back wall right", false, 665, 200},
        {"left wall left", false, 34, 300},  {"left wall right", false, 43, 200},
        {"bottom wall top", true, 380, 300}, {"bottom wall bottom", true, 389, 300},
    };
    // Lines of whole device pixels where the density is whole.
    const int fullPixels = qFloor(scale() + 0.001);
    for (const Probe& probe : probes) {
        const int across = qFloor((probe.along + 0.5) * scale());
        std::vector<int> black;
        for (int d = FirstDevicePixel(probe.line - 2); d <= LastDevicePixel(probe.line + 2); ++d) {
            const QPoint at = probe.horizontalLine ? QPoint(across, d) : QPoint(d, across);
            if (image.pixelColor(at) == kBlack)
                black.push_back(d);
        }
        ASSERT_FALSE(black.empty()) << probe.name;
        EXPECT_GE(black.front(), FirstDevicePixel(probe.line)) << probe.name;
        EXPECT_LE(black.back(), LastDevicePixel(probe.line)) << probe.name;
        EXPECT_EQ(int(black.size()), black.back() - black.front() + 1) << probe.name << ": a broken line";
        EXPECT_GE(int(black.size()), fullPixels) << probe.name;
    }
}

TEST_P(ChartDensityTest, LinesWeighOneLogicalPixel)
{
    // The lines' ink grows with the area, the square of the density; lines
    // of one device pixel would only grow with their length.
    const QImage one = RenderAt(1);
    const QImage scaled = RenderAt(scale());
    const auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    const qreal area = scale() * scale();
    for (const QColor& line : {kBlack, kGray}) {
        const qreal ratio = qreal(count(scaled, line)) / count(one, line);
        EXPECT_GT(ratio, 0.85 * area) << Name(line);
        EXPECT_LT(ratio, 1.5 * area) << Name(line);
    }
}

TEST_P(ChartDensityTest, PictureIsTheOneAtDensityOneToWithinAPixel)
{
    const QImage one = RenderAt(1);
    const QImage scaled = RenderAt(scale());
    // Each edge lies within a pixel across; where an arrow's edge crosses a
    // wall's line at a slant, that can make two along the line.
    constexpr int kReach = 2;
    // Whether `colour` lies on a logical pixel near (x, y).
    const auto near = [&](int x, int y, QRgb colour) {
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kReach; dx <= kReach; ++dx)
                if (one.valid(x + dx, y + dy) && one.pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    int misplaced = 0;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x) {
            const QRgb colour = scaled.pixel(x, y);
            if (!near(qFloor((x + 0.5) / scale()), qFloor((y + 0.5) / scale()), colour) && misplaced++ < 5)
                ADD_FAILURE() << Name(QColor(colour)) << " at device pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(misplaced, 0);
    // And the other way round: each logical pixel's colour shows on its
    // device pixels or near them.
    const auto nearScaled = [&](int x, int y, QRgb colour) {
        for (int dy = FirstDevicePixel(y - kReach); dy <= LastDevicePixel(y + kReach); ++dy)
            for (int dx = FirstDevicePixel(x - kReach); dx <= LastDevicePixel(x + kReach); ++dx)
                if (scaled.valid(dx, dy) && scaled.pixel(dx, dy) == colour)
                    return true;
        return false;
    };
    int lost = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (!nearScaled(x, y, one.pixel(x, y)) && lost++ < 5)
                ADD_FAILURE() << Name(one.pixelColor(x, y)) << " of logical pixel (" << x << ", " << y << ") lost";
    EXPECT_EQ(lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Densities, ChartDensityTest, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             return info.param == 1.0   ? std::string("One")
                                    : info.param == 1.5 ? std::string("OneAndAHalf")
                                                        : std::string("Two");
                         });

TEST_F(ChartViewTest, PressOutsideTheFrontFaceStartsNoDrag)
{
    FillHistory(list, kFalling);
    const QImage before = Grab();
    Mouse(QEvent::MouseButtonPress, {20, 100}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {300, 250}, Qt::NoButton);
    EXPECT_EQ(Grab(), before);
    Mouse(QEvent::MouseButtonRelease, {300, 250}, Qt::LeftButton);
    EXPECT_TRUE(view.zoom().followsData());

    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {300, 250}, Qt::RightButton);
    EXPECT_TRUE(view.zoom().followsData());
}

TEST_F(ChartViewTest, ZoomHoldsAcrossListChangesUntilUndone)
{
    FillHistory(list, kFalling);
    const QImage following = Grab();
    Drag({100, 100}, {116, 300});  // 16 pixels across: nothing
    EXPECT_TRUE(view.zoom().followsData());
    EXPECT_EQ(Grab(), following);

    Drag({100, 100}, {400, 300});
    ASSERT_FALSE(view.zoom().followsData());
    const ChartRanges zoomed = view.zoom().shown(FiniteRanges(list));
    EXPECT_NE(Grab(), following);

    list.AppendArrow(10, 1.2350, 11, 1.2400, {}, 0x0000FF00);
    FillHistory(list, kFalling);
    EXPECT_EQ(view.zoom().shown(FiniteRanges(list)), zoomed);
    EXPECT_FALSE(view.zoom().followsData());

    Drag({400, 300}, {100, 100});
    EXPECT_TRUE(view.zoom().followsData());
    EXPECT_EQ(Grab(), following);
}

TEST_F(ChartViewTest, TellsItsPricesToScreenReaders)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(reader, nullptr);
    const auto description = [reader] { return reader->text(QAccessible::Description); };
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Price chart"));
    EXPECT_EQ(description(), QStringLiteral("No prices drawn."));
    FillHistory(list, kFalling);
    list.AppendArrow(10, 1.2350, 11, 1.2361, {}, 0x0000FF00);
    EXPECT_EQ(description(),
              QStringLiteral("Prices, oldest first: 1.23, 1.2315, 1.231, 1.2325, 1.232, 1.2335, 1.233, 1.2345, "
                             "1.234, 1.235. Prediction: 1.2361."));
    // Each price as the cells show it (FormatPrice); zero, an empty cell, as "0".
    FillHistory(list, {0.5, 0, kNaN, 0, kInf, 0, -kInf, 0, 1.23456, 1.5e19});
    EXPECT_EQ(description(), QStringLiteral("Prices, oldest first: 1.5E19, 1.2346, 0, -INF, 0, INF, 0, NAN, 0, .5."));
}

TEST_F(ChartViewTest, ListChangesOnlyScheduleARepaint)
{
    view.show();
    QApplication::processEvents();
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            *count += e->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    view.installEventFilter(&counter);
    FillHistory(list, kFalling);
    EXPECT_EQ(paints, 0);
    QApplication::processEvents();
    EXPECT_EQ(paints, 1);
    view.removeEventFilter(&counter);
}
