// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the chart in the window, the keyboard focus and
// the hidden About button.

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "FileRights.h"
#include "Keepers.h"
#include "MainWindowTest.h"
#include "ValuesFolderTest.h"
#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/ValuesFile.h"
#include "platform/AddressOpener.h"
#include "widgets/ChartView.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientBar.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/LabelRow.h"
#include "widgets/LinkLabel.h"
#include "widgets/PriceCell.h"
#include "widgets/SignalCaption.h"
#include "windows/ErrorGuard.h"
#include "windows/Links.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"
#include "windows/fmMain.h"

using namespace testing_support;

namespace {

QImage GrabChart(TForm1& form)
{
    return form.Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString ColourName(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

#define EXPECT_CHART_PIXEL(image, x, y, colour)                                                     \
    EXPECT_EQ(ColourName((image).pixelColor(x, y)).toStdString(), ColourName(colour).toStdString()) \
        << "at (" << (x) << ", " << (y) << ")"

const QColor kChartWhite(255, 255, 255);
const QColor kChartSilver(192, 192, 192);
const QColor kChartGray(128, 128, 128);
const QColor kChartLime(0, 255, 0);

// The chart rectangle of the 699 x 409 chart; nothing may be drawn beyond it.
bool OutsideTheBox(int x, int y)
{
    return x < 34 || x > 665 || y < 20 || y > 389;
}

void DragOnChart(ChartView* chart, QPoint from, QPoint to)
{
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, (from + to) / 2);
    QTest::mouseMove(chart, to);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

}  // namespace

TEST_F(MainWindowTest, AValuesFileWithNanAndInfinityDrawsTheFiniteArrowsSilverInsideTheBox)
{
    const std::vector<LoadCase> cases = LoadCases();
    const LoadCase* damaged = nullptr;
    for (const LoadCase& row : cases)
        if (std::string(row.name) == "NanAndInfinityPayloads")
            damaged = &row;
    ASSERT_NE(damaged, nullptr);
    ASSERT_TRUE(WriteAll(valuesFile(), damaged->bytes));
    Start();
    ASSERT_EQ(form().Series1().size(), 9u);
    const QImage chart = GrabChart(form());

    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            if (OutsideTheBox(x, y))
                ASSERT_EQ(chart.pixel(x, y), qRgb(255, 255, 255)) << "at (" << x << ", " << y << ")";

    // Oldest first the prices are 0, 0, 0, 0, 0, 1 and then NaN, -INF, INF,
    // NaN: five finite arrows over x = 1 to 6 (columns 34, 103, 172, 241,
    // 310, 380) and y = 0 to 1 (rows 389 and 29), moved four right and up.
    // Four run along the bottom row, one climbs to the top.
    for (const int x : {66, 135, 204, 273})
        EXPECT_CHART_PIXEL(chart, x, 385, kChartSilver);
    EXPECT_CHART_PIXEL(chart, 349, 205, kChartSilver);
    // The arrows that meet a price which is not finite are left out.
    int arrowPixelsRight = 0;
    for (int y = 21; y < 389; ++y)
        for (int x = 400; x < 665; ++x) {
            const QColor seen = chart.pixelColor(x, y);
            arrowPixelsRight += seen == kChartSilver || seen == kChartGray || seen == kChartLime;
        }
    EXPECT_EQ(arrowPixelsRight, 0);
}

TEST_F(MainWindowTest, AZoomOnTheChartHoldsThroughAddAndCalculateUntilDraggedBack)
{
    Start();
    Enter(kMixed);
    ChartView* chart = form().Chart1;
    const QImage following = GrabChart(form());

    DragOnChart(chart, {200, 150}, {400, 300});
    ASSERT_FALSE(chart->zoom().followsData());
    // The values under the dragged rectangle of the data's ranges, x 1 to 10
    // over columns 34 to 656 and y 92 to 105 over rows 389 to 29, each to
    // within one pixel's worth.
    const vantrel::ChartRanges zoomed = chart->zoom().shown(vantrel::FiniteRanges(form().Series1()));
    EXPECT_NEAR(zoomed.minX, 1 + (200 - 34) * 9.0 / 622, 9.0 / 622);
    EXPECT_NEAR(zoomed.maxX, 1 + (400 - 34) * 9.0 / 622, 9.0 / 622);
    EXPECT_NEAR(zoomed.minY, 92 + (389 - 300) * 13.0 / 360, 13.0 / 360);
    EXPECT_NEAR(zoomed.maxY, 92 + (389 - 150) * 13.0 / 360, 13.0 / 360);
    EXPECT_NE(GrabChart(form()), following);

    Type(QStringLiteral("130"));
    Add();
    ASSERT_EQ(form().Prices()[0], 130);
    EXPECT_FALSE(chart->zoom().followsData());
    EXPECT_EQ(chart->zoom().shown(vantrel::FiniteRanges(form().Series1())), zoomed);
    Calculate();
    ASSERT_EQ(form().Series1().size(), 10u);
    EXPECT_FALSE(chart->zoom().followsData());
    EXPECT_EQ(chart->zoom().shown(vantrel::FiniteRanges(form().Series1())), zoomed);

    DragOnChart(chart, {400, 300}, {200, 150});
    EXPECT_TRUE(chart->zoom().followsData());
    // Drawn as a chart that never zoomed draws the same arrows.
    ChartView fresh;
    fresh.series() = form().Series1();
    fresh.resize(chart->size());
    EXPECT_EQ(GrabChart(form()), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindowTest, TenEqualPricesGiveAPredictionThatContinuesTheMiddleRow)
{
    Start();
    Enter(QStringList(10, QStringLiteral("1.25")));
    Calculate();
    ASSERT_EQ(ShownSignal(), QStringLiteral("Buy"));
    ASSERT_EQ(form().Series1().size(), 10u);
    const QImage chart = GrabChart(form());
    // x runs 1 to 11 now: the prediction from column 594 to 656, the ninth
    // history arrow from 532 to 594, all on row 209, drawn four right and up.
    EXPECT_CHART_PIXEL(chart, 623, 205, kChartLime);
    EXPECT_CHART_PIXEL(chart, 655, 205, kChartLime);
    EXPECT_CHART_PIXEL(chart, 660, 205, kChartGray);
    EXPECT_CHART_PIXEL(chart, 661, 205, kChartWhite);
    EXPECT_CHART_PIXEL(chart, 565, 205, kChartSilver);
    for (int x = 38; x <= 660; ++x)
        ASSERT_NE(chart.pixelColor(x, 205), kChartWhite) << "the line breaks at column " << x;
}

TEST_F(MainWindowTest, CalculatePaintsTheRedrawnHistoryBeforeThePrediction)
{
    Start();
    Enter(kMixed);
    Calculate();
    QApplication::processEvents();

    // The number of arrows at each paint of the chart, split by whether the
    // paint fell inside the second Calculate. The first one left ten arrows:
    // the second drops the prediction, redraws the nine and adds a new one.
    struct PaintRecorder : QObject {
        const vantrel::ArrowList* arrows = nullptr;
        bool calculating = false;
        std::vector<std::size_t> during, after;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                (calculating ? during : after).push_back(arrows->size());
            return false;
        }
    } recorder;
    recorder.arrows = &form().Series1();
    form().Chart1->installEventFilter(&recorder);
    // pressed() comes before the click; clicked(), connected after the
    // window's own handler, comes after Calculate has run.
    QObject::connect(form().JvNavPanelButton4, &QAbstractButton::pressed, &recorder,
                     [&recorder] { recorder.calculating = true; });
    QObject::connect(form().JvNavPanelButton4, &QAbstractButton::clicked, &recorder,
                     [&recorder] { recorder.calculating = false; });
    Calculate();
    QApplication::processEvents();
    form().Chart1->removeEventFilter(&recorder);

    EXPECT_EQ(recorder.during, std::vector<std::size_t>{9u}) << "the nine history arrows, painted inside Calculate";
    EXPECT_EQ(recorder.after, std::vector<std::size_t>{10u}) << "the prediction, painted once Calculate is done";
}

enum class FocusAction { ClickCalculate, ClickClear, OpenAndCloseHelp, RightPressOnAButton, ClickTheFooterLink };

struct FocusCase {
    const char* name;
    FocusAction action;
};

void PrintTo(const FocusCase& row, std::ostream* out)
{
    *out << row.name;
}

const FocusCase kFocusCases[] = {
    {"ClickCalculate", FocusAction::ClickCalculate},         {"ClickClear", FocusAction::ClickClear},
    {"OpenAndCloseHelp", FocusAction::OpenAndCloseHelp},     {"RightPressOnAButton", FocusAction::RightPressOnAButton},
    {"ClickTheFooterLink", FocusAction::ClickTheFooterLink},
};

class MainWindowFocusTest : public MainWindowTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(MainWindowFocusTest, TheEntryFieldKeepsTheKeyboardFocus)
{
    Start();
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, [&help] { return &help; });
    Enter(kMixed);
    Type(QStringLiteral("12"));

    switch (GetParam().action) {
    case FocusAction::ClickCalculate:
        Calculate();
        ASSERT_FALSE(ShownSignal().isEmpty());
        break;
    case FocusAction::ClickClear:
        Clear();
        ASSERT_EQ(form().StaticText1->text(), QString());
        break;
    case FocusAction::OpenAndCloseHelp: {
        bool shown = false;
        QTimer::singleShot(0, &help, [&] {
            shown = QApplication::activeModalWidget() == &help;
            QTest::mouseClick(help.JvNavPanelButton4, Qt::LeftButton);
        });
        Click(form().JvNavPanelButton2);
        ASSERT_TRUE(shown);
        ASSERT_FALSE(help.isVisible());
        // The window keeps the field as its focus control while the dialog
        // is active, and the closed dialog gives the activation back.
        EXPECT_EQ(form().focusWidget(), form().JvDotNetEdit1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form(); }));
        break;
    }
    case FocusAction::RightPressOnAButton:
        QTest::mousePress(form().JvNavPanelButton3, Qt::RightButton, {}, QPoint(20, 10));
        QTest::mouseRelease(form().JvNavPanelButton3, Qt::RightButton, {}, QPoint(20, 10));
        ASSERT_EQ(form().StaticText1->text(), QStringLiteral("105")) << "a right press adds nothing";
        break;
    case FocusAction::ClickTheFooterLink:
        QTest::mouseClick(form().Label1, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(opened_.size(), 1);
        break;
    }

    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1);
    // A key typed into the window, not aimed at any control, lands in the field.
    QTest::keyClick(form().windowHandle(), Qt::Key_7);
    EXPECT_EQ(form().JvDotNetEdit1->text(), QStringLiteral("127"));
}

INSTANTIATE_TEST_SUITE_P(Actions, MainWindowFocusTest, testing::ValuesIn(kFocusCases),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheAboutButtonMadeVisibleShowsTheAboutWindowModallyCentredAndOnTop)
{
    Start();
    TfmAbout about(&form());
    TfmHelp help(&form());
    form().setInformationWindows([&about] { return &about; }, [&help] { return &help; });
    form().JvNavPanelButton1->show();

    struct Seen {
        QWidget* modal = nullptr;
        QPoint offCentre;
        bool onTop = false;
        bool mainTookAClick = false;
    } seen;
    QTimer::singleShot(0, &about, [&] {
        seen.modal = QApplication::activeModalWidget();
        seen.offCentre = about.frameGeometry().center() - form().frameGeometry().center();
        seen.onTop = about.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // A click on Calculate, through the window system, meanwhile does nothing.
        const QPoint onCalculate = form().JvNavPanelButton4->geometry().center();
        QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, onCalculate);
        QCoreApplication::processEvents();
        seen.mainTookAClick = !ShownSignal().isEmpty();
        QTest::mouseClick(about.JvNavPanelButton4, Qt::LeftButton);
    });
    Click(form().JvNavPanelButton1);

    EXPECT_EQ(seen.modal, &about);
    EXPECT_LE(seen.offCentre.manhattanLength(), 1) << seen.offCentre.x() << ", " << seen.offCentre.y();
    EXPECT_TRUE(seen.onTop);
    EXPECT_FALSE(seen.mainTookAClick);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), 1) << "Ok closes with result 1";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(opened_.isEmpty());
}
