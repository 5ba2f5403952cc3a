// The drawn controls as the user sees them: pixels of their grabs in each
// state, and the gradient buttons' answers to the mouse.

#include <gtest/gtest.h>

#include <cmath>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#ifdef VANTREL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <memory>
#include <string>

#include "ApplicationIcon.h"
#include "Fonts.h"
#include "core/VerticalGradient.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientBar.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/PriceCell.h"

using vantrel::ApplicationIcon;
using vantrel::PixelFont;
using vantrel::kArial;
using vantrel::kComicSans;
using vantrel::kTahoma;

namespace {

#ifdef VANTREL_FONTCONFIG
// The file of the face a desktop program finds under that family name,
// reading the desktop's font configuration as such a program does; empty
// where there is none.
QString DesktopFontFile(const char* family)
{
    QString file;
    FcConfig* desktop = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* found = FcFontList(desktop, pattern, wanted)) {
        FcChar8* path = nullptr;
        if (found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
            file = QString::fromUtf8(reinterpret_cast<const char*>(path));
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(desktop);
    return file;
}
#endif

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kGray = qRgb(128, 128, 128);
const QRgb kFrameBlue = qRgb(0, 56, 115);

std::string Hex(QRgb colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", qRed(colour), qGreen(colour), qBlue(colour));
    return text;
}

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Colour of gradient row `row` of a rectangle `height` high.
QRgb GradientRow(int height, QRgb top, QRgb bottom, int row)
{
    const auto bands = vantrel::VerticalGradientBands(1, height, {qRed(top), qGreen(top), qBlue(top)},
                                                      {qRed(bottom), qGreen(bottom), qBlue(bottom)});
    for (const auto& band : bands)
        if (row >= band.top && row < band.top + band.height)
            return qRgb(band.colour.red, band.colour.green, band.colour.blue);
    return 0;
}

// Rows and columns holding anything darker than the background's darkest
// shade: the caption's ink.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    QRgb darkest = qRgb(255, 255, 255);
};

Ink FindInk(const QImage& image, QRect area, int darkerThan)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qGray(pixel) >= darkerThan)
                continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            if (qGray(pixel) < qGray(ink.darkest)) ink.darkest = pixel;
        }
    return ink;
}

// A shown, active top-level window to put controls in, and a pointer that
// starts far away from all of them.
class DrawnControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->setGeometry(100, 100, 400, 200);
        QPalette white = host_->palette();
        white.setColor(QPalette::Window, Qt::white);
        host_->setPalette(white);
        host_->setAutoFillBackground(true);
    }

    void Show()
    {
        host_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        QTest::mouseMove(host_.get(), kFarAway);
    }

    // A shown button 75 wide in the given look: the pointer over it for the
    // hot look, the left button held on it for the pressed one.
    GradientButton* ButtonInLook(const QString& caption, int height, GradientButton::Look look)
    {
        auto* button = new GradientButton(caption, host_.get());
        button->setGeometry(10, 10, 75, height);
        Show();
        const QPoint inside(37, height / 2);
        if (look == GradientButton::Look::Hot)
            QTest::mouseMove(button, inside);
        if (look == GradientButton::Look::Pressed) {
            QTest::mousePress(button, Qt::LeftButton, {}, inside);
            heldButton_ = button;
        }
        return button;
    }

    void TearDown() override
    {
        // No mouse button may stay held for the tests after this one.
        if (heldButton_)
            QTest::mouseRelease(heldButton_, Qt::LeftButton, {}, QPoint(37, heldButton_->height() / 2));
    }

    const QPoint kFarAway{390, 190};
    std::unique_ptr<QWidget> host_;
    GradientButton* heldButton_ = nullptr;
};

// ---- Gradient buttons: the three looks -------------------------------------

struct LookCase {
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
    GradientButton* button = ButtonInLook(QStringLiteral("       Help"), c.height, c.look);
    ASSERT_EQ(button->look(), c.look);

    const QImage image = Grab(*button);
    const int h = c.height;
    for (int x : {0, 1, 73, 74}) {
        EXPECT_EQ(Hex(image.pixel(x, 0)), Hex(c.top)) << "top row, x " << x;
        EXPECT_EQ(Hex(image.pixel(x, h - 1)), Hex(kGray)) << "bottom line, x " << x;
        EXPECT_EQ(Hex(image.pixel(x, h - 2)), Hex(GradientRow(h, c.top, c.bottom, h - 2))) << "row H-2, x " << x;
        EXPECT_EQ(Hex(image.pixel(x, h / 2)), Hex(GradientRow(h, c.top, c.bottom, h / 2))) << "middle row, x " << x;
    }

    // The caption keeps its leading blanks: left-aligned 4 pixels in, the
    // word starts after seven blanks' width, vertically inside the inset.
    const QFontMetrics metrics(PixelFont(kTahoma, 11, true));
    const Ink ink = FindInk(image, QRect(0, 0, 75, h - 1), 150);
    ASSERT_GE(ink.left, 0) << "no caption drawn";
    EXPECT_NEAR(ink.left, 4 + metrics.horizontalAdvance(QStringLiteral("       ")), 2);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, h - 5);
    // Vertically centred: as much room above the ink as below, within a pixel
    // or two of the font's descent.
    EXPECT_NEAR((ink.top - 4) - (h - 5 - ink.bottom), 0, 3);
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
    void SetUp() override
    {
        DrawnControlsTest::SetUp();
        button_ = new GradientButton(QStringLiteral("   Calculate"), host_.get());
        button_->setGeometry(10, 10, 76, 25);
        Show();
        clicks_ = std::make_unique<QSignalSpy>(button_, &QAbstractButton::clicked);
    }

    QRgb TopLeft() { return Grab(*button_).pixel(0, 0); }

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
    EXPECT_EQ(clicks_->count(), 0);
}

TEST_F(GradientButtonMouseTest, LeftClickOverItClicksOnceAndStaysHot)
{
    QTest::mouseMove(button_, kInside);
    QTest::mousePress(button_, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(clicks_->count(), 0) << "clicks on release, not on press";
    QTest::mouseRelease(button_, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(clicks_->count(), 1);
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
}

// Through the window, as a real mouse: the button keeps the mouse while it is
// held, wherever the pointer goes.
TEST_F(GradientButtonMouseTest, DraggedOffWhileHeldStaysPressedAndReleasingThereDoesNotClick)
{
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
    QTest::mouseRelease(button_, GetParam(), {}, kInside);
    EXPECT_EQ(button_->look(), GradientButton::Look::Hot);
    EXPECT_EQ(clicks_->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherMouseButtonTest, testing::Values(Qt::RightButton, Qt::MiddleButton),
                         [](const testing::TestParamInfo<Qt::MouseButton>& info) {
                             return std::string(info.param == Qt::RightButton ? "Right" : "Middle");
                         });

// Through the window, as a real mouse: Qt itself turns the second press
// into a double click.
TEST_F(GradientButtonMouseTest, DoubleClickClicksTwice)
{
    QTest::mouseMove(button_, kInside);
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
        EXPECT_EQ(button_->look(), GradientButton::Look::Pressed);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(clicks_->count(), 2) << (pressBeforeDoubleClick ? "press + double click" : "double click alone");
    }
}

// A window that shows while a modal one has the input takes none itself.
TEST_F(GradientButtonMouseTest, ShownBehindAModalWindowItIsNotHotUntilTheModalOneCloses)
{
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
    QTest::mouseClick(button_, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(clicks_->count(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(button_->hasFocus());
    EXPECT_EQ(button_->focusPolicy(), Qt::NoFocus);
}

TEST_F(GradientButtonMouseTest, ScreenReadersSeeAPushButtonWithItsCaption)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button_);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Calculate"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(clicks_->wait(1000));
    EXPECT_EQ(clicks_->count(), 1);

    button_->setText(QStringLiteral("  Other "));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Other"));
}

// ---- Footer bar, indicators, cells -----------------------------------------

TEST_F(DrawnControlsTest, FooterBarIsOneGradientWhiteToSilver)
{
    auto* bar = new GradientBar(host_.get());
    bar->setGeometry(0, 175, 400, 25);
    Show();
    const QImage image = Grab(*bar);
    for (int x : {0, 200, 399}) {
        EXPECT_EQ(Hex(image.pixel(x, 0)), Hex(kWhite));
        EXPECT_EQ(Hex(image.pixel(x, 12)), Hex(qRgb(223, 223, 223)));
        EXPECT_EQ(Hex(image.pixel(x, 23)), Hex(qRgb(195, 195, 195)));
        EXPECT_EQ(Hex(image.pixel(x, 24)), Hex(kSilver)) << "no border line";
    }
}

TEST_F(DrawnControlsTest, IndicatorIsFilledWithAOnePixelBlackOutline)
{
    auto* shape = new IndicatorShape(QColor(255, 255, 0), host_.get());
    shape->setGeometry(10, 10, 138, 25);
    Show();
    const QImage image = Grab(*shape);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb yellow = qRgb(255, 255, 0);
    for (QPoint outline : {QPoint(0, 0), QPoint(137, 0), QPoint(0, 24), QPoint(137, 24), QPoint(69, 0),
                           QPoint(69, 24), QPoint(0, 12), QPoint(137, 12)})
        EXPECT_EQ(Hex(image.pixel(outline)), Hex(black)) << outline.x() << ',' << outline.y();
    for (QPoint fill : {QPoint(1, 1), QPoint(136, 23), QPoint(69, 12), QPoint(1, 12), QPoint(69, 23)})
        EXPECT_EQ(Hex(image.pixel(fill)), Hex(yellow)) << fill.x() << ',' << fill.y();
}

TEST_F(DrawnControlsTest, CellShowsMarkupAsTextAtTheTopInsideItsFrame)
{
    auto* cell = new PriceCell(host_.get());
    cell->setGeometry(10, 10, 70, 23);
    cell->setText(QStringLiteral("<b>1</b>"));
    Show();
    EXPECT_EQ(cell->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->frameWidth(), 2);
    // Shown literally, the text is far wider than a single "1".
    const QFontMetrics metrics(PixelFont(kTahoma, 16, true));
    EXPECT_GE(cell->sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("<b>1</b>")));

    cell->setText(QStringLiteral("0"));
    const QImage image = Grab(*cell);
    EXPECT_EQ(Hex(image.pixel(3, 20)), Hex(kWhite)) << "white background";
    const Ink ink = FindInk(image, QRect(2, 2, 66, 19), 128);
    ASSERT_GE(ink.top, 0) << "no text drawn";
    // Right under the frame (the digit's top sits a few pixels below the
    // line's top) and whole, not cut by the frame at the bottom.
    EXPECT_LE(ink.top, 7);
    EXPECT_LE(ink.bottom, 19);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 34.5, 1.5) << "centred";
}

// At 125 % the outlines must still reach the outermost device pixels: drawn
// in logical pixels, nothing falls off the right or bottom edge.
TEST_F(DrawnControlsTest, OutlinesStayWholeAtAFractionalDensity)
{
    auto* shape = new IndicatorShape(QColor(0, 255, 0), host_.get());
    shape->setGeometry(10, 10, 136, 24);
    auto* button = new GradientButton(QStringLiteral("Add"), host_.get());
    button->setGeometry(10, 40, 76, 24);
    Show();
    for (QWidget* widget : {static_cast<QWidget*>(shape), static_cast<QWidget*>(button)}) {
        QImage image(widget->size() * 5 / 4, QImage::Format_RGB32);
        image.setDevicePixelRatio(1.25);
        image.fill(Qt::red);
        widget->render(&image);
        const int right = image.width() - 1, bottom = image.height() - 1;
        if (widget == shape) {
            for (QPoint p : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom),
                             QPoint(right, bottom / 2), QPoint(right / 2, bottom)})
                EXPECT_EQ(Hex(image.pixel(p)), Hex(qRgb(0, 0, 0))) << "outline at " << p.x() << ',' << p.y();
            EXPECT_EQ(Hex(image.pixel(right - 2, bottom / 2)), Hex(qRgb(0, 255, 0)));
        } else {
            for (int x : {0, right / 2, right})
                EXPECT_EQ(Hex(image.pixel(x, bottom)), Hex(kGray)) << "bottom line at " << x;
            EXPECT_EQ(Hex(image.pixel(right, 0)), Hex(kWhite));
        }
    }
}

// ---- Entry field frame -------------------------------------------------------

class FramedLineEditTest : public DrawnControlsTest {
protected:
    void SetUp() override
    {
        DrawnControlsTest::SetUp();
        other_ = new QLineEdit(host_.get());
        other_->setGeometry(200, 10, 70, 21);
        field_ = new FramedLineEdit(host_.get());
        field_->setGeometry(10, 10, 70, 21);
        Show();
        other_->setFocus();
    }

    void ExpectRings(QRgb outer, QRgb inner, const char* state)
    {
        const QImage image = Grab(*field_);
        const int w = 70, h = 21;
        for (QPoint p : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(0, h / 2),
                         QPoint(w - 1, h - 1)})
            EXPECT_EQ(Hex(image.pixel(p)), Hex(outer)) << state << ": outer ring at " << p.x() << ',' << p.y();
        for (QPoint p : {QPoint(1, 1), QPoint(w / 2, 1), QPoint(w - 2, h / 2), QPoint(w / 2, h - 2), QPoint(1, h / 2),
                         QPoint(w - 2, h - 2)})
            EXPECT_EQ(Hex(image.pixel(p)), Hex(inner)) << state << ": inner ring at " << p.x() << ',' << p.y();
    }

    QRgb Background() const { return field_->palette().color(QPalette::Base).rgb(); }

    QLineEdit* other_ = nullptr;
    FramedLineEdit* field_ = nullptr;
};

TEST_F(FramedLineEditTest, IdleShowsAThinGrayFrame)
{
    ASSERT_FALSE(field_->hasFocus());
    ExpectRings(kGray, Background(), "idle");
}

TEST_F(FramedLineEditTest, FocusedShowsDarkBlueRings)
{
    field_->setFocus();
    ASSERT_TRUE(field_->hasFocus());
    ExpectRings(kFrameBlue, kFrameBlue, "focused");
    other_->setFocus();
    ExpectRings(kGray, Background(), "focus gone");
}

TEST_F(FramedLineEditTest, PointerOverShowsDarkBlueRingsUntilItLeaves)
{
    QTest::mouseMove(field_, QPoint(35, 10));
    ASSERT_FALSE(field_->hasFocus());
    ExpectRings(kFrameBlue, kFrameBlue, "hovered");
    QTest::mouseMove(host_.get(), kFarAway);
    ExpectRings(kGray, Background(), "left again");

    // Leaving a focused field keeps it blue.
    field_->setFocus();
    QTest::mouseMove(field_, QPoint(35, 10));
    QTest::mouseMove(host_.get(), kFarAway);
    ExpectRings(kFrameBlue, kFrameBlue, "focused, pointer gone");
}

TEST_F(FramedLineEditTest, TextIsTahoma11)
{
    const QFontInfo info(field_->font());
    EXPECT_EQ(info.family(), kTahoma);
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_FALSE(info.bold());
}

// Every typed character reaches the hook, whatever keys were held with it;
// shortcuts do not.
struct TypedKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QString seenByHook;
    QString fieldText;
};

class TypedKeyTest : public FramedLineEditTest, public testing::WithParamInterface<TypedKeyCase> {
protected:
    // Lets digits and Backspace through and records every character it is
    // shown.
    void InstallDigitsOnlyHook()
    {
        field_->setCharacterFilter([this](const QString& text, QChar typed) -> std::optional<QChar> {
            seen_ += typed;
            textsSeen_ << text;
            if (typed != u'\b' && !typed.isDigit())
                return std::nullopt;
            return typed;
        });
        field_->setText(QStringLiteral("1"));
        field_->setFocus();
    }

    QString seen_;
    QStringList textsSeen_;
};

TEST_P(TypedKeyTest, PassesTheHook)
{
    const TypedKeyCase& c = GetParam();
    InstallDigitsOnlyHook();
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    QApplication::sendEvent(field_, &press);
    EXPECT_EQ(seen_, c.seenByHook);
    EXPECT_EQ(field_->text(), c.fieldText);
}

const TypedKeyCase kTypedKeys[] = {
    {"Digit", Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("15")},
    {"Letter", Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("1")},
    {"AltLetter", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("1")},
    {"MetaLetter", Qt::Key_X, Qt::MetaModifier, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("1")},
    {"AltGrDigit", Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("5"), QStringLiteral("5"),
     QStringLiteral("15")},
    {"TwoCharactersAtOnce", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("2x3"), QStringLiteral("2x3"),
     QStringLiteral("123")},
    {"BeyondEightBits", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20AC"), QStringLiteral("\u20AC"),
     QStringLiteral("1")},
    {"ZeroWidthJoiner", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u200D"), QString(), QStringLiteral("1")},
    {"CtrlAShortcut", Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), QString(), QStringLiteral("1")},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), QStringLiteral("\b"), QStringLiteral("")},
};

INSTANTIATE_TEST_SUITE_P(Keys, TypedKeyTest, testing::ValuesIn(kTypedKeys),
                         [](const testing::TestParamInfo<TypedKeyCase>& info) { return std::string(info.param.name); });

TEST_F(TypedKeyTest, WhatAnInputMethodCommitsPassesTheHookCharacterByCharacter)
{
    InstallDigitsOnlyHook();
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("\u00E95-2"));
    QApplication::sendEvent(field_, &compose);
    EXPECT_EQ(seen_, QStringLiteral("\u00E95-2"));
    EXPECT_EQ(field_->text(), QStringLiteral("152"));
    // Each character is shown the text as the ones before it left it.
    EXPECT_EQ(textsSeen_, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("15"),
                                       QStringLiteral("15")}));
}

// ---- Bundled faces and icon --------------------------------------------------

TEST(BundledFaces, AreCompiledIn)
{
    for (const char* name : {":/fonts/Tahoma-Regular.ttf", ":/fonts/Tahoma-Bold.ttf", ":/fonts/LiberationSans-Bold.ttf",
                             ":/fonts/ComicNeue-Regular.otf"})
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(name))) << name;
}

// Each family the windows ask for is drawn with a bundled face, found under
// the private family name its file carries, never with a desktop's font.
struct FamilyCase {
    const char* name;
    const QString* asked;
    int pixelSize;
    bool bold;
    QString resolved;
    const char* file;
};

class FamilyResolutionTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyResolutionTest, AskedFamilyResolvesToTheBundledFace)
{
    const FamilyCase& c = GetParam();
    const QFont font = PixelFont(*c.asked, c.pixelSize, c.bold);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), c.resolved);
    EXPECT_EQ(info.pixelSize(), c.pixelSize);
    EXPECT_EQ(info.bold(), c.bold);

    // The face drawn is the one in that file, not one of the same name.
    QFile file(QString::fromLatin1(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
    const QRawFont bundled(file.readAll(), c.pixelSize);
    const QRawFont drawn = QRawFont::fromFont(font);
    ASSERT_TRUE(bundled.isValid());
    ASSERT_TRUE(drawn.isValid());
    for (const char* table : {"name", "OS/2", "hmtx"})
        EXPECT_EQ(drawn.fontTable(table), bundled.fontTable(table)) << table << " table of " << c.file;
}

const FamilyCase kFamilies[] = {
    {"Tahoma_11", &kTahoma, 11, false, QStringLiteral("Vantrel Tahoma"), ":/fonts/Tahoma-Regular.ttf"},
    {"Tahoma_11_Bold", &kTahoma, 11, true, QStringLiteral("Vantrel Tahoma"), ":/fonts/Tahoma-Bold.ttf"},
    {"Tahoma_16_Bold", &kTahoma, 16, true, QStringLiteral("Vantrel Tahoma"), ":/fonts/Tahoma-Bold.ttf"},
    {"Tahoma_19", &kTahoma, 19, false, QStringLiteral("Vantrel Tahoma"), ":/fonts/Tahoma-Regular.ttf"},
    {"Arial_16_Bold", &kArial, 16, true, QStringLiteral("Vantrel Arial"), ":/fonts/LiberationSans-Bold.ttf"},
    {"ComicSansMS_32", &kComicSans, 32, false, QStringLiteral("Vantrel Comic"), ":/fonts/ComicNeue-Regular.otf"},
};

INSTANTIATE_TEST_SUITE_P(Families, FamilyResolutionTest, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// The windows are laid out for Tahoma's metrics; these texts have known
// sizes there (a line of Tahoma 11 is 13 pixels high).
struct MetricsCase {
    const char* name;
    QString text;
    int pixelSize;
    bool bold;
    int width;
    int height;
};

class TahomaMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(TahomaMetricsTest, TextMeasuresAsTheLayoutExpects)
{
    const MetricsCase& c = GetParam();
    const QFontMetrics metrics(PixelFont(kTahoma, c.pixelSize, c.bold));
    EXPECT_EQ(metrics.horizontalAdvance(c.text), c.width);
    EXPECT_EQ(metrics.height(), c.height);
}

const MetricsCase kMetrics[] = {
    {"BuySell_19", QStringLiteral("Buy / Sell : "), 19, false, 98, 23},
    {"Percent_19", QStringLiteral("0.00 % "), 19, false, 67, 23},
    {"Slash_19", QStringLiteral("/"), 19, false, 7, 23},
    {"Version_13_Bold", QStringLiteral("version 1.00"), 13, true, 80, 16},
    {"Empty_11", QString(), 11, false, 0, 13},
};

INSTANTIATE_TEST_SUITE_P(Texts, TahomaMetricsTest, testing::ValuesIn(kMetrics),
                         [](const testing::TestParamInfo<MetricsCase>& info) { return std::string(info.param.name); });

// Bold must look bold, not only be wider.
TEST(BundledFaces, TahomaBoldIsHeavierThanRegular)
{
    auto inkOf = [](bool bold) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(PixelFont(kTahoma, 11, bold));
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Calculate Help Add"));
        painter.end();
        double ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += 255 - qGray(image.pixel(x, y));
        return ink;
    };
    EXPECT_GT(inkOf(true), 1.3 * inkOf(false));
}

// The fonts_beside_a_desktop_tahoma test runs the font tests on a desktop
// that has a font of its own named "Tahoma" with other metrics; this one
// makes sure the desktop really offers that font to the programs that read
// its font configuration, so that the others prove something, and that this
// program does not even see it.
#ifdef VANTREL_FONTCONFIG
TEST(BundledFaces, DesktopTahomaIsThereAndMeasuresDifferently)
{
    if (qEnvironmentVariableIsEmpty("VANTREL_TEST_DESKTOP_TAHOMA"))
        GTEST_SKIP() << "only beside a desktop Tahoma (ctest -R fonts_beside_a_desktop_tahoma)";
    const QString file = DesktopFontFile("Tahoma");
    ASSERT_FALSE(file.isEmpty()) << "the desktop has no Tahoma";
    const QRawFont desktop(file, 19);
    ASSERT_TRUE(desktop.isValid()) << file.toStdString();
    EXPECT_EQ(desktop.familyName(), QStringLiteral("Tahoma"));
    const QString text = QStringLiteral("Buy / Sell : ");
    qreal width = 0;
    for (const QPointF& advance : desktop.advancesForGlyphIndexes(desktop.glyphIndexesForString(text)))
        width += advance.x();
    EXPECT_NE(qRound(width), QFontMetrics(PixelFont(kTahoma, 19)).horizontalAdvance(text));
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Tahoma")));
}
#endif

TEST(ApplicationIconTest, HasTheWindowSizes)
{
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
}

// At the screen's density (1 here, 2 and 3 in the ctest entries
// pictures_at_2x and pictures_at_3x) each window size of the icon is the file
// drawn at that many pixels, never a smaller one enlarged; fractional
// densities take the next whole one.
TEST(ApplicationIconTest, EachWindowSizeIsDrawnForTheScreensDensity)
{
    const qreal ratio = qApp->devicePixelRatio();
    for (const qreal asked : {ratio, ratio - 0.5}) {
        if (asked < 1)
            continue;
        const int density = int(std::ceil(asked));
        const QIcon icon = ApplicationIcon(asked);
        for (int size : {16, 24, 32, 48, 64}) {
            SCOPED_TRACE(testing::Message() << size << " at " << asked);
            const QImage drawn(QStringLiteral(":/icons/vantrel-%1.png").arg(size * density));
            ASSERT_EQ(drawn.size(), QSize(size, size) * density);
            QImage shown = icon.pixmap(QSize(size, size), density).toImage();
            EXPECT_EQ(shown.devicePixelRatio(), density);
            shown.setDevicePixelRatio(1);
            // A pixmap keeps its colours premultiplied by their opacity.
            const auto premultiplied = [](const QImage& image) {
                return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            EXPECT_TRUE(premultiplied(shown) == premultiplied(drawn));
        }
    }
}

// ---- Cell frame and gradient rows, pixel by pixel ----------------------------

// The etched groove: the outer ring sunken (dark top and left, light bottom
// and right), the inner ring raised (the other way round), in the palette's
// shadow and light colours, whichever the desktop has.
struct EtchedFrameCase {
    const char* name;
    QColor dark;  // invalid: the desktop's own
    QColor light;
};

class PriceCellFrameTest : public DrawnControlsTest, public testing::WithParamInterface<EtchedFrameCase> {};

TEST_P(PriceCellFrameTest, IsAnEtchedGrooveInTheShadowAndLightColours)
{
    const EtchedFrameCase& c = GetParam();
    auto* cell = new PriceCell(host_.get());
    cell->setGeometry(10, 10, 70, 23);
    if (c.dark.isValid()) {
        QPalette colours = cell->palette();
        colours.setColor(QPalette::Dark, c.dark);
        colours.setColor(QPalette::Light, c.light);
        colours.setColor(QPalette::Shadow, Qt::magenta);
        colours.setColor(QPalette::Midlight, Qt::cyan);
        cell->setPalette(colours);
    }
    cell->setText(QString());
    Show();
    const QRgb dark = cell->palette().color(QPalette::Dark).rgb();
    const QRgb light = cell->palette().color(QPalette::Light).rgb();
    ASSERT_NE(dark, light);

    const QImage image = Grab(*cell);
    const int right = 69, bottom = 22;
    struct Ring {
        const char* name;
        int inset;
        QRgb topLeft, bottomRight;
    };
    for (const Ring& ring : {Ring{"outer", 0, dark, light}, Ring{"inner", 1, light, dark}}) {
        const int i = ring.inset;
        for (int x : {i + 2, 35, right - i - 2}) {
            EXPECT_EQ(Hex(image.pixel(x, i)), Hex(ring.topLeft)) << ring.name << " top, x " << x;
            EXPECT_EQ(Hex(image.pixel(x, bottom - i)), Hex(ring.bottomRight)) << ring.name << " bottom, x " << x;
        }
        for (int y : {i + 2, 11, bottom - i - 2}) {
            EXPECT_EQ(Hex(image.pixel(i, y)), Hex(ring.topLeft)) << ring.name << " left, y " << y;
            EXPECT_EQ(Hex(image.pixel(right - i, y)), Hex(ring.bottomRight)) << ring.name << " right, y " << y;
        }
    }
    EXPECT_EQ(Hex(image.pixel(2, 2)), Hex(kWhite)) << "background right inside the frame";
    EXPECT_EQ(Hex(image.pixel(right - 2, bottom - 2)), Hex(kWhite)) << "background right inside the frame";
}

const EtchedFrameCase kEtchedFrames[] = {
    {"DesktopColours", QColor(), QColor()},
    {"OtherColours", QColor(90, 20, 20), QColor(20, 200, 20)},
};

INSTANTIATE_TEST_SUITE_P(Palettes, PriceCellFrameTest, testing::ValuesIn(kEtchedFrames),
                         [](const testing::TestParamInfo<EtchedFrameCase>& info) {
                             return std::string(info.param.name);
                         });

// Two rows of each look worked out by hand from the gradient rule, so that
// the gradient code is not checked against itself. Rows 6 of 25 and 5 of 21
// lie a quarter of the way down, rows 12 of 25 and 10 of 21 halfway; the
// halves (-31.5, -25.5, 6.5, 33.5, 65.5) round away from zero.
struct GradientRowsCase {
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
    for (int x = 0; x < 75; ++x) {
        ASSERT_EQ(Hex(image.pixel(x, (c.height - 1) / 4)), Hex(c.quarter)) << "quarter row, x " << x;
        ASSERT_EQ(Hex(image.pixel(x, c.height / 2)), Hex(c.middle)) << "middle row, x " << x;
    }
}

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
