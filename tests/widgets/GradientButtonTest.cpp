// The gradient buttons as the user sees them: their three looks pixel by
// pixel, and their answers to the mouse.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "DrawnControls.h"
#include "widgets/Fonts.h"
#include "widgets/GradientButton.h"

using testing_support::FindInk;
using testing_support::Grab;
using testing_support::GradientRow;
using testing_support::Hex;
using testing_support::Ink;
using testing_support::kGray;
using testing_support::kSilver;
using testing_support::kWhite;
using vantrel::PixelFont;
using vantrel::kTahoma;

namespace {

// ---- Gradient buttons: the three looks -------------------------------------

struct LookCase {
    // top and bottom are the gradient's end colours. navyCaption picks which caption colour test
    // applies. Each look is tried at heights 25 and 21.
    const char* name;
    int height;
    GradientButton::Look look;
    QRgb top;
    QRgb bottom;
    bool navyCaption;
};

const LookCase kLooks[] = {
    {"Normal_25", 25, GradientButton::Look::Normal, kWhite, kSilver, true},
    {"Normal_21", 21, GradientButton::Look::Normal, kWhite, kSilver, true},
    {"Hot_25", 25, GradientButton::Look::Hot, qRgb(255, 251, 219), qRgb(251, 200, 95), false},
    {"Hot_21", 21, GradientButton::Look::Hot, qRgb(255, 251, 219), qRgb(251, 200, 95), false},
    {"Pressed_25", 25, GradientButton::Look::Pressed, qRgb(221, 159, 56), qRgb(234, 226, 187), true},
    {"Pressed_21", 21, GradientButton::Look::Pressed, qRgb(221, 159, 56), qRgb(234, 226, 187), true},
};

class GradientButtonLookTest : public DrawnControlsTest, public testing::WithParamInterface<LookCase> {};

TEST_P(GradientButtonLookTest, PaintsGradientCaptionAndBottomLine)
{
    const LookCase& c = GetParam();
    // The caption carries seven leading blanks, so the test can check that the blanks are kept
    // rather than trimmed.
    GradientButton* button = ButtonInLook(QStringLiteral("       Help"), c.height, c.look);
    ASSERT_EQ(button->look(), c.look);

    const QImage image = Grab(*button);
    const int h = c.height;
    // Columns 0, 1, 73 and 74 are both edges of the 75-pixel-wide grab. The gradient and the gray
    // bottom line must reach the very edges.
    for (int x : {0, 1, 73, 74}) {
        EXPECT_EQ(Hex(image.pixel(x, 0)), Hex(c.top)) << "top row, x " << x;
        EXPECT_EQ(Hex(image.pixel(x, h - 1)), Hex(kGray)) << "bottom line, x " << x;
        EXPECT_EQ(Hex(image.pixel(x, h - 2)), Hex(GradientRow(h, c.top, c.bottom, h - 2))) << "row H-2, x " << x;
        EXPECT_EQ(Hex(image.pixel(x, h / 2)), Hex(GradientRow(h, c.top, c.bottom, h / 2))) << "middle row, x " << x;
    }

    // The caption keeps its leading blanks: left-aligned 4 pixels in, the
    // word starts after seven blanks' width, vertically inside the inset.
    const QFontMetrics metrics(PixelFont(kTahoma, 11, true));
    // Searches only above the gray bottom line, so that line is not mistaken for caption.
    const Ink ink = FindInk(image, QRect(0, 0, 75, h - 1), 150);
    ASSERT_GE(ink.left, 0) << "no caption drawn";
    // Left padding of 4 plus the width of seven Tahoma bold 11 blanks, within 2 pixels.
    EXPECT_NEAR(ink.left, 4 + metrics.horizontalAdvance(QStringLiteral("       ")), 2);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, h - 5);
    // Vertically centred: as much room above the ink as below, within a pixel
    // or two of the font's descent.
    EXPECT_NEAR((ink.top - 4) - (h - 5 - ink.bottom), 0, 3);
    // The Normal and Pressed looks expect a dark, clearly blue caption. The Hot look expects a
    // dark gray one with blue close to red.
    if (c.navyCaption) {
        EXPECT_LT(qRed(ink.darkest), 60) << Hex(ink.darkest);
        EXPECT_GT(qBlue(ink.darkest), qRed(ink.darkest) + 40) << "caption not navy: " << Hex(ink.darkest);
    } else {
        EXPECT_LT(qGray(ink.darkest), 60) << Hex(ink.darkest);
        EXPECT_LT(qBlue(ink.darkest) - qRed(ink.darkest), 30) << "caption not window text: " << Hex(ink.darkest);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, GradientButtonLookTest, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// ---- Gradient buttons: the mouse -------------------------------------------

class GradientButtonMouseTest : public DrawnControlsTest {
protected:
    // The button is 76 by 25 at 10,10. The spy is created after Show, so nothing during setup
    // counts as a click.
    void SetUp() override
    {
        DrawnControlsTest::SetUp();
        button_ = new GradientButton(QStringLiteral("   Calculate"), host_.get());
        button_->setGeometry(10, 10, 76, 25);
        Show();
        clicks_ = std::make_unique<QSignalSpy>(button_, &QAbstractButton::clicked);
    }

    // Row 0 holds each look's top colour, so this pixel identifies the look. White is Normal,
    // 255,251,219 is Hot, and 221,159,56 is Pressed.
    QRgb TopLeft() { return Grab(*button_).pixel(0, 0); }

    // Roughly the centre of the 76 by 25 button.
    const QPoint kInside{40, 12};
    GradientButton* button_ = nullptr;
    std::unique_ptr<QSignalSpy> clicks_;
};

TEST_F(GradientButtonMouseTest, PointerOverMakesItHotAndLeavingNormal)
{
    QTest::mouseMove(button_, kInside);
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
    EXPECT_EQ(Hex(TopLeft()), Hex(qRgb(255, 251, 219)));
    QTest::mouseMove(host_.get(), kFarAway);
    EXPECT_EQ(button_->look(), GradientButton::Look::Normal);
    EXPECT_EQ(Hex(TopLeft()), Hex(kWhite));
    // Hovering alone never clicks.
    EXPECT_EQ(clicks_->count(), 0);
}

TEST_F(GradientButtonMouseTest, LeftClickOverItClicksOnceAndStaysHot)
{
    QTest::mouseMove(button_, kInside);
    QTest::mousePress(button_, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(clicks_->count(), 0) << "clicks on release, not on press";
    QTest::mouseRelease(button_, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(clicks_->count(), 1);
    // The pointer is still over the button after release, so it returns to Hot rather than Normal.
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
}

// Through the window, as a real mouse: the button keeps the mouse while it is
// held, wherever the pointer goes.
TEST_F(GradientButtonMouseTest, DraggedOffWhileHeldStaysPressedAndReleasingThereDoesNotClick)
{
    // Events go through the QWindow so Qt routes them as it would for a real mouse, including
    // grabbing the pointer during a press. Positions are mapped into host coordinates for that
    // reason.
    QWindow* window = host_->windowHandle();
    const QPoint inside = button_->mapTo(host_.get(), kInside);
    QTest::mouseMove(window, inside);
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    ASSERT_EQ(button_->look(), GradientButton::Look::Pressed);
    QTest::mouseMove(window, kFarAway);
    EXPECT_EQ(button_->look(), GradientButton::Look::Pressed);
    EXPECT_EQ(Hex(TopLeft()), Hex(qRgb(221, 159, 56)));
    QTest::mouseMove(window, inside);  // back over it, still held
    EXPECT_EQ(button_->look(), GradientButton::Look::Pressed);
    QTest::mouseMove(window, kFarAway);
    // Releasing away from the button cancels the click and returns it to Normal, not Hot.
    QTest::mouseRelease(window, Qt::LeftButton, {}, kFarAway);
    EXPECT_EQ(clicks_->count(), 0);
    EXPECT_EQ(button_->look(), GradientButton::Look::Normal);
    EXPECT_EQ(Hex(TopLeft()), Hex(kWhite));
}

class OtherMouseButtonTest : public GradientButtonMouseTest, public testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(OtherMouseButtonTest, ShowsPressedButNeverClicks)
{
    QTest::mouseMove(button_, kInside);
    QTest::mousePress(button_, GetParam(), {}, kInside);
    EXPECT_EQ(button_->look(), GradientButton::Look::Pressed);
    EXPECT_EQ(Hex(TopLeft()), Hex(qRgb(221, 159, 56)));
    // Right and middle presses show Pressed, yet the release falls back to Hot and never emits
    // clicked.
    QTest::mouseRelease(button_, GetParam(), {}, kInside);
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
    EXPECT_EQ(clicks_->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherMouseButtonTest, testing::Values(Qt::RightButton, Qt::MiddleButton),
                         [](const testing::TestParamInfo<Qt::MouseButton>& info) {
                             // Gives each instance a readable name, Right or Middle.
                             return std::string(info.param == Qt::RightButton ? "Right" : "Middle");
                         });

// Through the window, as a real mouse: Qt itself turns the second press
// into a double click.
TEST_F(GradientButtonMouseTest, DoubleClickClicksTwice)
{
    QTest::mouseMove(button_, kInside);
    // A double click through the window: the first click and the double-click press each end in a
    // click, making 2.
    QTest::mouseDClick(host_->windowHandle(), Qt::LeftButton, {}, button_->mapTo(host_.get(), kInside));
    EXPECT_EQ(clicks_->count(), 2);
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
}

// Some platforms send the second press of a double click as a press and a
// double click, others as the double click alone; both click twice.
TEST_F(GradientButtonMouseTest, DoubleClickClicksTwiceWhateverTheEventSequence)
{
    const QPointF at(kInside);
    const QPointF global(button_->mapToGlobal(kInside));
    // Events go straight to the button, bypassing Qt's own double-click synthesis. This lets each
    // loop pass choose the exact sequence. The spy is cleared per pass, so each pass must reach 2
    // clicks on its own.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(button_, &event);
    };
    for (bool pressBeforeDoubleClick : {false, true}) {
        clicks_->clear();
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (pressBeforeDoubleClick)
            send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        // Only the double-click event holds the button down before the final release in the first
        // pass, and that event alone must make it Pressed.
        EXPECT_EQ(button_->look(), GradientButton::Look::Pressed);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(clicks_->count(), 2) << (pressBeforeDoubleClick ? "press + double click" : "double click alone");
    }
}

// A window that shows while a modal one has the input takes none itself.
TEST_F(GradientButtonMouseTest, ShownBehindAModalWindowItIsNotHotUntilTheModalOneCloses)
{
    // The pointer is over the button when the host reappears behind an application-modal dialog.
    // It must stay Normal, and become Hot once the dialog hides, because the pointer never moved.
    QTest::mouseMove(button_, kInside);
    host_->hide();
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.setGeometry(600, 600, 50, 50);
    modal.show();
    host_->show();
    EXPECT_EQ(button_->look(), GradientButton::Look::Normal);
    modal.hide();
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
}

TEST_F(GradientButtonMouseTest, NeverTakesTheFocus)
{
    auto* field = new QLineEdit(host_.get());
    field->setGeometry(100, 10, 70, 21);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // A real click still emits clicked, but focus stays in the line edit because the policy is
    // NoFocus.
    QTest::mouseClick(button_, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(clicks_->count(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(button_->hasFocus());
    EXPECT_EQ(button_->focusPolicy(), Qt::NoFocus);
}

TEST_F(GradientButtonMouseTest, ScreenReadersSeeAPushButtonWithItsCaption)
{
    // The caption "   Calculate" must be announced as "Calculate", with its leading blanks
    // trimmed.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button_);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Calculate"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The only accessible action is press.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // QSignalSpy::wait only succeeds on a new emission during the wait, so the click is expected
    // to arrive from the event loop after doAction returns.
    EXPECT_TRUE(clicks_->wait(1000));
    EXPECT_EQ(clicks_->count(), 1);

    // The name follows caption changes and trims blanks at both ends.
    button_->setText(QStringLiteral("  Other "));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Other"));
}

// Two rows of each look worked out by hand from the gradient rule, so that
// the gradient code is not checked against itself. Rows 6 of 25 and 5 of 21
// lie a quarter of the way down, rows 12 of 25 and 10 of 21 halfway; the
// halves (-31.5, -25.5, 6.5, 33.5, 65.5) round away from zero.
struct GradientRowsCase {
    // quarter and middle are the expected colours of rows (h-1)/4 and h/2. That is rows 6 and 12
    // for h = 25, and rows 5 and 10 for h = 21.
    const char* name;
    int height;
    GradientButton::Look look;
    QRgb quarter;
    QRgb middle;
};

class GradientButtonRowsTest : public DrawnControlsTest, public testing::WithParamInterface<GradientRowsCase> {};

TEST_P(GradientButtonRowsTest, QuarterAndMiddleRowsHaveTheWorkedOutColours)
{
    const GradientRowsCase& c = GetParam();
    // No caption: every pixel of a row is gradient.
    GradientButton* button = ButtonInLook(QString(), c.height, c.look);
    ASSERT_EQ(button->look(), c.look);

    const QImage image = Grab(*button);
    // ASSERT stops the whole row check at the first mismatching pixel instead of reporting up to
    // 75 failures.
    for (int x = 0; x < 75; ++x) {
        ASSERT_EQ(Hex(image.pixel(x, (c.height - 1) / 4)), Hex(c.quarter)) << "quarter row, x " << x;
        ASSERT_EQ(Hex(image.pixel(x, c.height / 2)), Hex(c.middle)) << "middle row, x " << x;
    }
}

// Both heights expect the same colours because the checked rows sit at the same fractions of each
// height.
const GradientRowsCase kGradientRows[] = {
    {"Normal_25", 25, GradientButton::Look::Normal, qRgb(239, 239, 239), qRgb(223, 223, 223)},
    {"Normal_21", 21, GradientButton::Look::Normal, qRgb(239, 239, 239), qRgb(223, 223, 223)},
    {"Hot_25", 25, GradientButton::Look::Hot, qRgb(254, 238, 188), qRgb(253, 225, 157)},
    {"Hot_21", 21, GradientButton::Look::Hot, qRgb(254, 238, 188), qRgb(253, 225, 157)},
    {"Pressed_25", 25, GradientButton::Look::Pressed, qRgb(224, 176, 89), qRgb(228, 193, 122)},
    {"Pressed_21", 21, GradientButton::Look::Pressed, qRgb(224, 176, 89), qRgb(228, 193, 122)},
};

INSTANTIATE_TEST_SUITE_P(Looks, GradientButtonRowsTest, testing::ValuesIn(kGradientRows),
                         [](const testing::TestParamInfo<GradientRowsCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
