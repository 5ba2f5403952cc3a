// The main window's layout: the table of every control's place, size, font
// and visibility (the one acceptance table of the design's numbers), the
// labels that take their texts' widths, stacking and the tab stops. Run once
// more beside a desktop font named Tahoma (fonts_beside_a_desktop_tahoma).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QTest>

#include "MainWindowTest.h"
#include "widgets/ChartView.h"
#include "widgets/Fonts.h"
#include "widgets/GradientBar.h"
#include "widgets/GradientButton.h"
#include "widgets/LinkLabel.h"

using vantrel::PixelFont;
using vantrel::kArial;
using vantrel::kTahoma;

namespace {

// One expected row: the child's object name, its rectangle relative to the form, its font, and
// whether it is hidden.
struct ControlCase {
    const char* name;
    QRect geometry;
    QFont font;
    bool hidden;
};

// Google Test uses this printer for the parameter in failure messages, so a failing row shows only
// its name rather than the bytes of its QRect and QFont.
void PrintTo(const ControlCase& row, std::ostream* out)
{
    *out << row.name;
}

// Builds 25 rows: the fifteen listed controls plus ten generated price cells. The four fonts are
// built once and shared, so each row compares against the same values.
std::vector<ControlCase> ControlCases()
{
    const QFont button = PixelFont(kTahoma, 11, true);
    const QFont caption = PixelFont(kTahoma, 16, true);
    const QFont share = PixelFont(kTahoma, 19);
    const QFont plain = PixelFont(kTahoma, 11);
    std::vector<ControlCase> cases = {
        {"Shape3", {568, 33, 139, 25}, plain, true},
        {"Shape2", {568, 33, 138, 25}, plain, true},
        {"JvNavPanelButton2", {632, 479, 75, 25}, button, false},
        {"JvNavPanelButton1", {551, 479, 75, 25}, button, true},
        {"JvNavPanelButton4", {8, 479, 76, 25}, button, false},
        {"JvNavPanelButton3", {89, 37, 75, 21}, button, false},
        {"JvNavPanelButton5", {170, 37, 75, 21}, button, false},
        {"Shape1", {568, 33, 139, 25}, plain, true},
        {"Label2", {568, 36, 139, 20}, caption, true},
        {"Label3", {568, 36, 139, 20}, caption, true},
        {"Label4", {568, 36, 139, 20}, caption, true},
        {"JvNavPanelHeader1", {0, 510, 715, 25}, plain, false},
        {"JvDotNetEdit1", {8, 37, 70, 21}, plain, false},
        {"Chart1", {8, 64, 699, 409}, plain, false},
        {"Panel1", {192, 479, 274, 25}, plain, false},
    };
    // The index into this array matches the x formula below, so StaticText1 is index 0.
    static const char* const cellNames[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5",
                                            "StaticText6", "StaticText7", "StaticText8", "StaticText9", "StaticText10"};
    // Cells run right to left and touch. StaticText1 is at x 638 - 0 = 638 and ends at 708.
    // StaticText2 is at 568 and ends at 638. StaticText10 is at 638 - 630 = 8.
    for (int index = 0; index < 10; ++index)
        cases.push_back({cellNames[index], {638 - 70 * index, 8, 70, 23}, caption, false});
    return cases;
}

// Combines the main-window fixture with a ControlCase parameter, so each table row runs as its own
// test on a freshly started window.
class ControlLayoutTest : public MainWindowTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlLayoutTest, PlaceSizeFontAndVisibility)
{
    Start();
    const ControlCase& row = GetParam();
    // findChild searches all descendants. The next check is what requires the control to sit
    // directly on the form rather than inside another control.
    auto* control = form().findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &form());
    EXPECT_EQ(control->geometry(), row.geometry);
    EXPECT_EQ(control->font(), row.font);
    EXPECT_EQ(control->isHidden(), row.hidden);
}

// The row name becomes the test name, so every name must be unique and made only of letters,
// digits and underscores, or instantiation fails.
INSTANTIATE_TEST_SUITE_P(Controls, ControlLayoutTest, testing::ValuesIn(ControlCases()),
                         [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheWindowIsFixedWhiteAndCentred)
{
    Start();
    // The size equals both the minimum and the maximum, so the window cannot be resized.
    EXPECT_EQ(form().size(), QSize(715, 535));
    EXPECT_EQ(form().minimumSize(), QSize(715, 535));
    EXPECT_EQ(form().maximumSize(), QSize(715, 535));
    const Qt::WindowFlags flags = form().windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint) << "a thin, fixed border where the desktop has one";
    EXPECT_EQ(form().palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form().font(), PixelFont(kTahoma, 11));
    const QRect screen = form().screen()->geometry();
    // Placed before the first show, when a frame's size is not yet known.
    EXPECT_LE((form().frameGeometry().center() - screen.center()).manhattanLength(), 4);
    // grab renders the form and its children into an image, even on the offscreen platform. The
    // point (560, 20) lies inside StaticText3's rectangle (x 498 to 567, y 8 to 30), so whatever
    // that cell paints there must be white too.
    const QImage shot = form().grab().toImage();
    EXPECT_EQ(shot.pixelColor(560, 20), QColor(Qt::white)) << "the client area is white";
}

TEST_F(MainWindowTest, TheFooterLinkSitsOnTheBarAsWideAsItsText)
{
    Start();
    QLabel* link = form().Label1;
    // The link is a child of the footer bar, not of the form, so its position is relative to the
    // bar.
    EXPECT_EQ(link->parentWidget(), form().JvNavPanelHeader1);
    EXPECT_EQ(link->pos(), QPoint(498, 3));
    EXPECT_EQ(link->height(), 19);
    // The width matches the text's size hint. Capping it at 208 from x 498 keeps its right edge at
    // or before x 706, within the 715-wide bar.
    EXPECT_EQ(link->width(), link->sizeHint().width());
    EXPECT_LE(link->width(), 208);
    // QFont equality includes the underline flag, so the expected font must set it too.
    QFont font = PixelFont(kArial, 16, true);
    font.setUnderline(true);
    EXPECT_EQ(link->font(), font);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link->textFormat(), Qt::PlainText);
}

TEST_F(MainWindowTest, TheShareLabelsDockLeftEachAsWideAsItsText)
{
    Start();
    QLabel* labels[] = {form().Label8, form().Label5, form().Label6, form().Label7};
    // Each label is allowed one pixel of drift from these positions.
    const int expectedX[] = {0, 98, 165, 172};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(labels[i]->objectName().toStdString());
        EXPECT_EQ(labels[i]->parentWidget(), form().Panel1);
        EXPECT_NEAR(labels[i]->x(), expectedX[i], 1);
        EXPECT_EQ(labels[i]->y(), 0);
        EXPECT_EQ(labels[i]->height(), 25);
        // The width is exactly the text's advance, with no margin. Any padding would shift the
        // labels that follow.
        EXPECT_EQ(labels[i]->width(), labels[i]->fontMetrics().horizontalAdvance(labels[i]->text()));
        EXPECT_EQ(labels[i]->font(), PixelFont(kTahoma, 19));
    }
    EXPECT_EQ(form().Label5->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(form().Label7->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // Ten equal prices give a buy share of 100: Label5 widens, the rest move along.
    const int narrow = form().Label5->width();
    Calculate();
    ASSERT_EQ(form().Label5->text(), QStringLiteral("100.00 % "));
    // Lets any posted layout and resize events run before the new widths and positions are read.
    QApplication::processEvents();
    EXPECT_GT(form().Label5->width(), narrow);
    // Each label starts where the previous one ends, so widening Label5 pushes both Label6 and
    // Label7 right.
    EXPECT_EQ(form().Label6->x(), form().Label5->x() + form().Label5->width());
    EXPECT_EQ(form().Label7->x(), form().Label6->x() + form().Label6->width());
    EXPECT_EQ(form().Label5->width(), form().Label5->fontMetrics().horizontalAdvance(form().Label5->text()));
}

TEST_F(MainWindowTest, StackingFollowsCreationWithTheFieldLikeControlsOnTop)
{
    Start();
    // Qt paints siblings in the order of this list, with later children on top. A smaller index
    // therefore means lower in the stack.
    const QObjectList children = form().children();
    const auto depth = [&](QObject* control) { return children.indexOf(control); };
    EXPECT_LT(depth(form().Shape3), depth(form().Shape2));
    EXPECT_LT(depth(form().Shape2), depth(form().Shape1));
    for (QLabel* caption : {form().Label2, form().Label3, form().Label4})
        EXPECT_LT(depth(form().Shape1), depth(caption));
    // Both Label4 and JvNavPanelButton5 must lie below each of the five listed controls.
    for (QWidget* drawn : {static_cast<QWidget*>(form().Label4), static_cast<QWidget*>(form().JvNavPanelButton5)})
        for (QWidget* windowed :
             {static_cast<QWidget*>(form().JvNavPanelHeader1), static_cast<QWidget*>(form().JvDotNetEdit1),
              static_cast<QWidget*>(form().StaticText1), static_cast<QWidget*>(form().Chart1),
              static_cast<QWidget*>(form().Panel1)})
            EXPECT_LT(depth(drawn), depth(windowed));
    // The captions paint without a background of their own over the indicator.
    for (QLabel* caption : {form().Label2, form().Label3, form().Label4}) {
        EXPECT_FALSE(caption->autoFillBackground());
        EXPECT_EQ(caption->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    }
}

// The window must leave the buttons' caption colours to them: navy while
// normal, the desktop's window text while the pointer is over one.
TEST_F(MainWindowTest, ButtonCaptionsTakeTheirLooksColours)
{
    Start();
    GradientButton* button = form().JvNavPanelButton4;
    // Returns the darkest pixel by qGray inside the button. It skips a border of four pixels on
    // the left, top and right and five at the bottom, and starts from white, so an all-white
    // interior returns white.
    const auto darkestInk = [button] {
        const QImage image = button->grab().toImage();
        QRgb darkest = qRgb(255, 255, 255);
        for (int y = 4; y < image.height() - 5; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (qGray(image.pixel(x, y)) < qGray(darkest))
                    darkest = image.pixel(x, y);
        return darkest;
    };
    const QRgb normal = darkestInk();
    // Navy here means blue exceeds red by more than 40.
    EXPECT_GT(qBlue(normal), qRed(normal) + 40) << "normal caption not navy";
    // The point (30, 10) lies inside the 76 by 25 button, so the move puts the button into its Hot
    // look.
    QTest::mouseMove(button, QPoint(30, 10));
    ASSERT_EQ(button->look(), GradientButton::Look::Hot);
    const QRgb hot = darkestInk();
    // A blue-minus-red gap under 30 means the ink is no longer navy.
    EXPECT_LT(qBlue(hot) - qRed(hot), 30) << "hot caption not window text";
}

TEST_F(MainWindowTest, TheEntryFieldIsTheOnlyTabStop)
{
    Start();
    // findChildren reaches every descendant, including the footer link and the share labels inside
    // their parents.
    for (QWidget* widget : form().findChildren<QWidget*>()) {
        if (widget == form().JvDotNetEdit1)
            continue;
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus)
            << widget->objectName().toStdString() << " " << widget->metaObject()->className();
    }
    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1);
    // With no other tab stop, neither Tab nor Shift+Tab can move focus off the entry field.
    QTest::keyClick(form().JvDotNetEdit1, Qt::Key_Tab);
    QTest::keyClick(form().JvDotNetEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1);
}

}  // namespace
