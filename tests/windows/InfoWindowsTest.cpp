// The Help and About windows: their frames, every control's place, text and
// font, the links and the addresses they open, the keys that must do nothing,
// and closing and showing again. Their pictures: InfoWindowPicturesTest.cpp.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "InfoWindows.h"
#include "platform/AddressOpener.h"
#include "widgets/Fonts.h"
#include "widgets/GradientButton.h"
#include "widgets/LinkLabel.h"
#include "windows/InfoWindow.h"
#include "windows/Links.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"

using vantrel::PixelFont;
using vantrel::kComicSans;
using vantrel::kTahoma;

using testing_support::MakeWindow;
using testing_support::Window;
using testing_support::WindowName;

namespace {

using namespace vantrel::links;

// Looks the button up by object name, the same name the Ok rows of the control table use, so
// renaming the control means changing both.
QAbstractButton* OkButton(QWidget& window)
{
    return window.findChild<QAbstractButton*>(QStringLiteral("JvNavPanelButton4"));
}

// Shows the window modally and runs whileShown inside its modal loop. The
// step is expected to close the window; one that forgets is caught by the
// test main's watchdog, which closes it and fails the test.
int ShowModalAndRun(InfoWindow& window, const std::function<void()>& whileShown)
{
    // Set by the step itself, so a step that the modal loop never ran is reported instead of
    // passing silently.
    bool ran = false;
    // The zero-delay single shot is queued before ShowModal starts its loop, so it fires from
    // inside that loop while the window is shown; with the window as context, the call is dropped
    // if the window is destroyed first.
    QTimer::singleShot(0, &window, [&] {
        ran = true;
        whileShown();
    });
    // The step runs inside this call; the result is handed back for callers to compare with 1 for
    // Ok or QDialog::Rejected for the close box.
    const int result = window.ShowModal();
    EXPECT_TRUE(ran) << "the modal loop never ran the step";
    // Whatever closed the window, it must be hidden again once ShowModal has returned.
    EXPECT_FALSE(window.isVisible());
    return result;
}

// What the close box does: the window system asks the window to close.
void PressCloseBox(QWidget& window)
{
    // The native handle exists only once the window has been shown, which is why this runs from
    // inside a modal step.
    ASSERT_NE(window.windowHandle(), nullptr);
    QCloseEvent close;
    // The event goes to the QWindow rather than the widget, as the window system would send it;
    // sendEvent delivers it synchronously, before this returns.
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}

// Every address handed to the desktop while a test runs.
class AddressRecorder {
public:
    // Puts a recording opener in place of the current one and keeps the previous opener, so each
    // click's address is stored instead of handed on.
    AddressRecorder()
        : previous_(vantrel::SetAddressOpener(
              [this](const QUrl& address) { opened.push_back(address.toString().toStdString()); }))
    {
    }
    // Restores the opener it replaced, so the next test starts with the setting it had before;
    // tests declare the recorder before the window so it outlives every click.
    ~AddressRecorder() { vantrel::SetAddressOpener(previous_); }

    // Addresses in click order with duplicates kept: two clicks on one link give two equal
    // entries.
    std::vector<std::string> opened;

private:
    vantrel::AddressOpener previous_;
};

// ---------------------------------------------------------------------------
// Frames

struct FrameRow {
    // Which window MakeWindow builds for this row.
    Window window;
    const char* caption;
    // Expected client size, which must also be the minimum and maximum, so the window cannot be
    // resized.
    QSize client;
    // Whether the stays-on-top hint is expected; only the About row sets it.
    bool onTop;
};

class InfoWindowFrame : public testing::TestWithParam<FrameRow> {};

TEST_P(InfoWindowFrame, IsAFixedWhiteDialogWithACloseBoxOnly)
{
    const FrameRow& row = GetParam();
    auto window = MakeWindow(row.window);

    // The caption is compared as UTF-8 text from the row.
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(row.caption));
    EXPECT_EQ(window->size(), row.client);
    EXPECT_EQ(window->minimumSize(), row.client);
    EXPECT_EQ(window->maximumSize(), row.client);

    // The flags are read before the window is ever shown, so they are the ones set at
    // construction.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    // Windows-specific hint that removes the sizing border; it is tested on every platform.
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_EQ(bool(flags & Qt::WindowStaysOnTopHint), row.onTop);

    // Only family, pixel size and weight are compared, since whole QFont equality would also
    // compare attributes this test does not set.
    const QFont expected = PixelFont(kTahoma, 11);
    EXPECT_EQ(window->font().family(), expected.family());
    EXPECT_EQ(window->font().pixelSize(), expected.pixelSize());
    EXPECT_FALSE(window->font().bold());

    // The bottom-right corner of the client area is free of controls.
    const QImage picture = window->grab().toImage();
    // Two pixels in from the bottom-right corner: for Help that is (375, 333), for About (380,
    // 251); a control there would break the white check and the empty spot the closing tests rest
    // the pointer on.
    EXPECT_EQ(picture.pixelColor(row.client.width() - 2, row.client.height() - 2), QColor(Qt::white));
}

TEST_P(InfoWindowFrame, IsCreatedHiddenAndNeverMapped)
{
    // A freshly made window must not have created its native window yet: no handle and a zero
    // window id until it is first shown.
    auto window = MakeWindow(GetParam().window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(window->windowHandle(), nullptr);
    EXPECT_EQ(window->internalWinId(), WId(0));
}

TEST_P(InfoWindowFrame, NoControlTakesTheFocus)
{
    auto window = MakeWindow(GetParam().window);
    // The window itself and each child must refuse focus; findChildren searches recursively, so
    // nested controls are covered too.
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
    const auto controls = window->findChildren<QWidget*>();
    ASSERT_FALSE(controls.isEmpty());
    for (const QWidget* control : controls)
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->objectName().toStdString();
}

// Lets gtest print a row by its window's name instead of as raw bytes.
void PrintTo(const FrameRow& row, std::ostream* out)
{
    *out << WindowName(row.window);
}

// One row per window; the parameterised frame, focus and fit-count tests all run once for each.
const FrameRow kFrames[] = {
    {Window::Help, "Vantrel Help", {377, 335}, false},
    {Window::About, "About Vantrel", {382, 253}, true},
};

// The generated test names end in Help or About.
INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowFrame, testing::ValuesIn(kFrames),
                         [](const auto& info) { return WindowName(info.param.window); });

// ---------------------------------------------------------------------------
// Controls

enum class Kind { Text, Link, Picture, OkButton };

// One control of one window, found by object name and checked for place, kind, text and font.
struct ControlRow {
    Window window;
    const char* name;
    // Geometry in the window's own coordinates, since each control must be a direct child of the
    // window.
    QRect place;
    Kind kind;
    const char* text;
    // Null for pictures and the Ok button; it is read only for text and link rows, after those
    // kinds have returned.
    const QString* family;
    // Font height in pixels, not points; 0 where family is null.
    int pixelHeight;
    bool bold;
    // Expected tooltip; an empty string means the control must have none.
    const char* toolTip;
};

// The exact instruction text; the Help window test compares the label's text with it character for
// character.
const char kHelpText[] =
    "Input the data (for example 1.1231) for last 10 time periods (hours, days or weeks) and "
    "press \"Calculate\" to make predictions for next signal. If you get \"No trade\" do not "
    "open new orders and wait for the next signal.";

// Pictures are listed as clickable kinds because they are link labels too; the Ok button's text
// keeps its leading spaces verbatim.
const ControlRow kControls[] = {
    {Window::Help, "Image2", {8, 8, 150, 150}, Kind::Picture, "", nullptr, 0, false, ""},
    {Window::Help, "Label1", {164, 8, 206, 45}, Kind::Text, "\"Vantrel\"", &kComicSans, 32, false, ""},
    {Window::Help, "Label3", {232, 59, 80, 16}, Kind::Text, "version 1.00", &kTahoma, 13, true, ""},
    {Window::Help, "Label4", {215, 81, 134, 19}, Kind::Link, kProductSiteCaption, &kTahoma, 16, true, ""},
    {Window::Help, "Label7", {325, 106, 45, 13}, Kind::Link, "Support", &kTahoma, 11, true, ""},
    {Window::Help, "Label2", {8, 164, 364, 140}, Kind::Text, kHelpText, &kTahoma, 19, false, ""},
    {Window::Help, "JvNavPanelButton4", {148, 303, 76, 25}, Kind::OkButton, "         Ok", nullptr, 0, false, ""},
    {Window::About, "Image2", {8, 8, 150, 150}, Kind::Picture, "", nullptr, 0, false, ""},
    {Window::About, "Label1", {164, 8, 206, 45}, Kind::Text, "\"Vantrel\"", &kComicSans, 32, false, ""},
    {Window::About, "Label3", {230, 59, 80, 16}, Kind::Text, "version 1.00", &kTahoma, 13, true, ""},
    {Window::About, "Label4", {205, 74, 126, 19}, Kind::Link, kPublisherName, &kTahoma, 16, true, ""},
    {Window::About, "Label7", {325, 99, 45, 13}, Kind::Link, "Support", &kTahoma, 11, true, ""},
    {Window::About, "Image1", {8, 163, 200, 82}, Kind::Picture, "", nullptr, 0, false, ""},
    {Window::About, "Label6", {214, 217, 21, 11}, Kind::Link, "Mail", &kTahoma, 9, true, kDeveloperMailHint},
    {Window::About, "Label5", {214, 234, 27, 11}, Kind::Link, "WWW", &kTahoma, 9, true, kDeveloperSiteHint},
    {Window::About, "JvNavPanelButton4", {298, 220, 76, 25}, Kind::OkButton, "         Ok", nullptr, 0, false, ""},
};

void PrintTo(const ControlRow& row, std::ostream* out)
{
    *out << WindowName(row.window) << "." << row.name;
}

class InfoWindowControl : public testing::TestWithParam<ControlRow> {};

TEST_P(InfoWindowControl, StandsInItsPlaceWithItsTextAndFont)
{
    const ControlRow& row = GetParam();
    auto window = MakeWindow(row.window);
    // The control is found by object name among all descendants, and the next check then requires
    // it to be a direct child.
    QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), window.get());
    EXPECT_EQ(control->geometry(), row.place);
    EXPECT_EQ(control->toolTip(), QString::fromUtf8(row.toolTip));

    // Links and pictures must be LinkLabels with the pointing-hand cursor; plain texts and the
    // button keep the arrow.
    const bool clickable = row.kind == Kind::Link || row.kind == Kind::Picture;
    EXPECT_EQ(control->cursor().shape(), clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    EXPECT_EQ(qobject_cast<LinkLabel*>(control) != nullptr, clickable);

    if (row.kind == Kind::OkButton) {
        auto* button = qobject_cast<GradientButton*>(control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
        // The button shows text only, with no icon.
        EXPECT_TRUE(button->icon().isNull());
        return;
    }

    // Labels, links and pictures alike are labels, which screen readers read.
    auto* label = qobject_cast<QLabel*>(control);
    ASSERT_NE(label, nullptr);
    if (row.kind == Kind::Picture) {
        // Read only once the window is polished, before it first shows.
        EXPECT_TRUE(label->pixmap().isNull());
        window->ensurePolished();
        EXPECT_FALSE(label->pixmap().isNull());
        // A picture has no text, so its accessible name is what screen readers get.
        EXPECT_FALSE(label->accessibleName().isEmpty());
        return;
    }
    // Plain text format keeps quotes and anything tag-like shown literally, as in the Help
    // window's quoted name.
    EXPECT_EQ(label->text(), QString::fromUtf8(row.text));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);

    const QFont expected = PixelFont(*row.family, row.pixelHeight, row.bold);
    const QFont font = label->font();
    EXPECT_EQ(font.family(), expected.family());
    EXPECT_EQ(font.pixelSize(), expected.pixelSize());
    EXPECT_EQ(font.bold(), row.bold);
    // Only links are underlined and blue (0, 0, 255); every other label is black.
    EXPECT_EQ(font.underline(), row.kind == Kind::Link);
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              row.kind == Kind::Link ? QColor(0, 0, 255) : QColor(0, 0, 0));
}

// Names such as Help_Label4 and About_JvNavPanelButton4.
INSTANTIATE_TEST_SUITE_P(Controls, InfoWindowControl, testing::ValuesIn(kControls),
                         [](const auto& info) { return WindowName(info.param.window) + "_" + info.param.name; });

TEST(HelpWindow, InstructionTextWrapsInsideItsFixedBox)
{
    // Built directly rather than through MakeWindow, to reach its Label2 member.
    TfmHelp help;
    ASSERT_NE(help.Label2, nullptr);
    EXPECT_EQ(help.Label2->text().toStdString(), kHelpText);
    EXPECT_TRUE(help.Label2->wordWrap());
    // The whole text is readable: wrapped at the box's width it is not taller
    // than the box.
    EXPECT_LE(help.Label2->heightForWidth(364), 140);
}

// Single-line texts are drawn unwrapped from the box's left edge: whatever
// runs past the box is cut off on screen ("www.vantrel.con").
struct FitRow {
    // The window whose label is checked.
    Window window;
    // Object name of the label in that window.
    const char* name;
    // Blank pixels after the last stroke that may lie past the box's edge.
    int blankPastTheEdge;
};

// Must list every non-empty, unwrapped label of both windows; the fit-count test fails on any
// label left out.
const FitRow kSingleLineTexts[] = {
    {Window::Help, "Label1", 0},
    {Window::Help, "Label3", 0},
    {Window::Help, "Label4", 0},
    {Window::Help, "Label7", 0},
    {Window::About, "Label1", 0},
    {Window::About, "Label3", 0},
    {Window::About, "Label4", 0},
    {Window::About, "Label7", 0},
    {Window::About, "Label6", 0},
    // The bold face advances one blank pixel beyond the last W of "WWW" (28
    // for 27); its strokes, which the ink check below sees, end inside.
    {Window::About, "Label5", 1},
};

void PrintTo(const FitRow& row, std::ostream* out)
{
    *out << WindowName(row.window) << "." << row.name;
}

// The pixels the label's glyphs ink, drawn as the label draws its text but on
// a canvas with room all round, so that nothing is clipped, and without the
// underline, which follows the advance rather than the strokes. Smoothing
// leaves faint fringes of a few percent beside the strokes (the bold face's
// round letters reach a column to the left of the origin); a pixel counts as
// ink from an eighth of full coverage on.
QRect InkOf(const QLabel& label)
{
    // A copy of the label's font, so turning the underline off leaves the label untouched.
    QFont font = label.font();
    font.setUnderline(false);
    const QFontMetrics metrics(font);
    // The text is drawn 20 pixels in from the left and top, and the canvas is 40 pixels wider than
    // the advance, leaving 20 pixels past it on the right and bottom too.
    constexpr int kRoom = 20;
    QImage canvas(metrics.horizontalAdvance(label.text()) + 2 * kRoom, metrics.height() + 2 * kRoom,
                  QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The label's own alignment is passed so the strokes land where the label would put them.
    painter.drawText(canvas.rect().adjusted(kRoom, kRoom, 0, 0), int(label.alignment()), label.text());
    painter.end();
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // 255 / 8 is 31 in integer division, so any pixel with grey below 224 counts as ink,
            // roughly an eighth of full coverage.
            if (qGray(canvas.pixel(x, y)) < 255 - 255 / 8)
                ink |= QRect(x - kRoom, y - kRoom, 1, 1);
        }
    }
    // Empty when no pixel passed the threshold, which the caller treats as a failure.
    return ink;
}

class InfoWindowSingleLineText : public testing::TestWithParam<FitRow> {};

TEST_P(InfoWindowSingleLineText, FitsItsBox)
{
    const FitRow& row = GetParam();
    auto window = MakeWindow(row.window);
    const auto* label = window->findChild<QLabel*>(QString::fromLatin1(row.name));
    ASSERT_NE(label, nullptr);
    // Wrapped labels are checked by the Help window's own test, not here.
    ASSERT_FALSE(label->wordWrap());
    const QString text = label->text();
    ASSERT_FALSE(text.isEmpty());

    const QFontMetrics metrics = label->fontMetrics();
    // The advance may run past the width by the row's allowance: Label5 is 27 wide and its advance
    // of 28 passes only with the allowance of 1.
    EXPECT_LE(metrics.horizontalAdvance(text), label->width() + row.blankPastTheEdge) << text.toStdString();
    EXPECT_LE(metrics.height(), label->height()) << text.toStdString();

    const QRect ink = InkOf(*label);
    ASSERT_FALSE(ink.isEmpty());
    // Unlike the advance check, the strokes themselves get no allowance: every ink pixel must lie
    // inside the label's own rectangle from (0, 0).
    EXPECT_TRUE(QRect(QPoint(0, 0), label->size()).contains(ink))
        << text.toStdString() << ": ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
        << " in a box of " << label->width() << "x" << label->height();
}

INSTANTIATE_TEST_SUITE_P(Labels, InfoWindowSingleLineText, testing::ValuesIn(kSingleLineTexts),
                         [](const auto& info) { return WindowName(info.param.window) + "_" + info.param.name; });

// Part of the frame suite, so it runs once for each window and ties the fit list above to the
// labels each window actually has.
TEST_P(InfoWindowFrame, EverySingleLineTextIsCheckedForItsFit)
{
    const Window which = GetParam().window;
    auto window = MakeWindow(which);
    int checked = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // Pictures have empty text and the instruction label wraps, so neither needs an entry in
        // the fit list.
        if (label->text().isEmpty() || label->wordWrap())
            continue;  // a picture, or the wrapped instruction text
        const bool listed = std::any_of(std::begin(kSingleLineTexts), std::end(kSingleLineTexts),
                                        [&](const FitRow& row) {
                                            return row.window == which
                                                   && label->objectName() == QLatin1String(row.name);
                                        });
        EXPECT_TRUE(listed) << label->objectName().toStdString();
        ++checked;
    }
    // Help has four single-line labels (Label1, 3, 4, 7); About has those four plus Label5 and
    // Label6.
    EXPECT_EQ(checked, which == Window::Help ? 4 : 6);
}

// ---------------------------------------------------------------------------
// Links

struct LinkRow {
    // Window holding the link.
    Window window;
    // Object name of the LinkLabel, which may be a picture.
    const char* control;
    // The exact address the recorder must receive, compared as a string.
    const char* address;
};

// The pictures open addresses too: both windows' Image2 and About's Image1.
const LinkRow kLinks[] = {
    {Window::Help, "Image2", kPublisherSite},       {Window::Help, "Label4", kProductSite},
    {Window::Help, "Label7", kProductSupportMail},  {Window::About, "Image1", kDeveloperSite},
    {Window::About, "Image2", kPublisherSite},      {Window::About, "Label4", kPublisherSite},
    {Window::About, "Label5", kDeveloperSite},      {Window::About, "Label6", kDeveloperMail},
    {Window::About, "Label7", kPublisherSalesMail},
};

void PrintTo(const LinkRow& row, std::ostream* out)
{
    *out << WindowName(row.window) << "." << row.control << " -> " << row.address;
}

class InfoWindowLink : public testing::TestWithParam<LinkRow> {};

TEST_P(InfoWindowLink, OpensItsAddressOncePerClickAndLeavesTheWindowOpen)
{
    const LinkRow& row = GetParam();
    // Created before the window so it is destroyed after it, keeping the recording opener in place
    // for every click.
    AddressRecorder recorder;
    auto window = MakeWindow(row.window);
    auto* link = window->findChild<LinkLabel*>(QString::fromLatin1(row.control));
    ASSERT_NE(link, nullptr);

    std::vector<std::string> afterFirst;
    bool openAfterClicks = false;
    // Both clicks happen inside one modal showing, so the window is open and modal while the links
    // are used.
    const int result = ShowModalAndRun(*window, [&] {
        QTest::mouseClick(link, Qt::LeftButton);
        // Copied right after the first click: the address must already be recorded, which shows it
        // is opened during the click itself.
        afterFirst = recorder.opened;
        QTest::mouseClick(link, Qt::LeftButton);
        // Lets any queued reaction to the clicks, such as a deferred close, run before the window
        // is checked.
        QCoreApplication::processEvents();
        openAfterClicks = window->isVisible() && QApplication::activeModalWidget() == window.get();
        // Ok ends the modal loop so ShowModalAndRun returns, with result 1.
        QTest::mouseClick(OkButton(*window), Qt::LeftButton);
    });

    EXPECT_EQ(afterFirst, std::vector<std::string>{row.address});
    EXPECT_EQ(recorder.opened, (std::vector<std::string>{row.address, row.address}));
    EXPECT_TRUE(openAfterClicks);
    EXPECT_EQ(result, 1);
}

INSTANTIATE_TEST_SUITE_P(Links, InfoWindowLink, testing::ValuesIn(kLinks),
                         [](const auto& info) { return WindowName(info.param.window) + "_" + info.param.control; });

TEST(InfoWindowLinks, TheTwoSupportLinksWriteToDifferentAddresses)
{
    // The product's support address and the publisher's sales address must be different strings,
    // though both sit behind links named Support.
    EXPECT_STRNE(kProductSupportMail, kPublisherSalesMail);
    // Mail links must use the mailto scheme.
    for (const char* mail : {kDeveloperMail, kPublisherSalesMail, kProductSupportMail})
        EXPECT_EQ(QUrl(QString::fromLatin1(mail)).scheme(), QStringLiteral("mailto")) << mail;
    // Site links must use https.
    for (const char* site : {kProductSite, kPublisherSite, kDeveloperSite})
        EXPECT_EQ(QUrl(QString::fromLatin1(site)).scheme(), QStringLiteral("https")) << site;
}

// ---------------------------------------------------------------------------
// Keys, closing and showing again

struct KeyRow {
    // Window the key is sent to.
    Window window;
    // The key pressed.
    Qt::Key key;
    // Name used for the test name and for printing.
    const char* name;
};

// The keys that often press a dialog's default button, cancel it or move focus, for each window.
const KeyRow kKeys[] = {
    {Window::Help, Qt::Key_Return, "Return"},    {Window::Help, Qt::Key_Enter, "Enter"},
    {Window::Help, Qt::Key_Escape, "Escape"},    {Window::Help, Qt::Key_Tab, "Tab"},
    {Window::Help, Qt::Key_Backtab, "Backtab"},  {Window::Help, Qt::Key_Space, "Space"},
    {Window::About, Qt::Key_Return, "Return"},   {Window::About, Qt::Key_Enter, "Enter"},
    {Window::About, Qt::Key_Escape, "Escape"},   {Window::About, Qt::Key_Tab, "Tab"},
    {Window::About, Qt::Key_Backtab, "Backtab"}, {Window::About, Qt::Key_Space, "Space"},
};

void PrintTo(const KeyRow& row, std::ostream* out)
{
    *out << WindowName(row.window) << " " << row.name;
}

class InfoWindowKey : public testing::TestWithParam<KeyRow> {};

TEST_P(InfoWindowKey, DoesNothing)
{
    const KeyRow& row = GetParam();
    AddressRecorder recorder;
    auto window = MakeWindow(row.window);
    bool stillOpen = false;
    QWidget* focus = nullptr;
    const int result = ShowModalAndRun(*window, [&] {
        // Twice, so that a key that only moved the focus would act the second time.
        for (int i = 0; i < 2; ++i) {
            // Sent both to the native window, as the window system would, and to the widget, so a
            // handler at either level would be seen.
            QTest::keyClick(window->windowHandle(), row.key);
            QTest::keyClick(window.get(), row.key);
        }
        // Lets any posted reaction to the keys run before the state is read.
        QCoreApplication::processEvents();
        stillOpen = window->isVisible();
        // No widget may hold focus, even after Tab and Backtab.
        focus = QApplication::focusWidget();
        // Ok closes the window so the step ends; only this click may set the result.
        QTest::mouseClick(OkButton(*window), Qt::LeftButton);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focus, nullptr);
    EXPECT_TRUE(recorder.opened.empty());
    EXPECT_EQ(result, 1) << "the key set a result of its own";
}

INSTANTIATE_TEST_SUITE_P(Keys, InfoWindowKey, testing::ValuesIn(kKeys),
                         [](const auto& info) { return WindowName(info.param.window) + "_" + info.param.name; });

// Everything a user could see of a window, to tell whether it changed.
std::vector<std::string> Describe(const QWidget& window)
{
    // The caption comes first, then one line for each child control.
    std::vector<std::string> lines;
    lines.push_back(window.windowTitle().toStdString());
    // The order follows findChildren, so before and after are compared in the same child order.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        // Geometry, visibility relative to the window, text, tooltip and font are joined into one
        // line, so any change in one of them changes the line.
        const QRect place = control->geometry();
        lines.push_back(QStringLiteral("%1 %2,%3 %4x%5 %6 [%7] [%8] %9")
                            .arg(control->objectName())
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(control->isVisibleTo(&window))
                            .arg(text, control->toolTip(), control->font().toString())
                            .toStdString());
    }
    return lines;
}

// Prints a Window parameter by name for the closing suite.
void PrintTo(Window which, std::ostream* out)
{
    *out << WindowName(which);
}

class InfoWindowClosing : public testing::TestWithParam<Window> {};

TEST_P(InfoWindowClosing, OkAndTheCloseBoxCloseItAndItComesBackUnchanged)
{
    auto window = MakeWindow(GetParam());
    // Taken before the first showing, so the later showings are compared with the window as built.
    const std::vector<std::string> before = Describe(*window);
    // A grab of the window that has never been shown is the reference look.
    const QImage lookBefore = window->grab().toImage();
    // The pointer rests on an empty spot, so that no button is drawn hot when
    // the looks are compared.
    const QPoint emptySpot(window->width() - 2, window->height() - 2);
    // click() emits the click without mouse events, so the pointer stays on the empty spot and Ok
    // is not drawn hot in later grabs.
    const auto clickOk = [&] {
        QTest::mouseMove(window.get(), emptySpot);
        OkButton(*window)->click();
    };

    // Ok gives result 1.
    EXPECT_EQ(ShowModalAndRun(*window, clickOk), 1);
    // The close box gives QDialog::Rejected, which is 0.
    EXPECT_EQ(ShowModalAndRun(*window, [&] { PressCloseBox(*window); }), QDialog::Rejected);

    bool visibleAgain = false;
    std::vector<std::string> whileShownAgain;
    QImage lookWhileShownAgain;
    // A third showing after both kinds of closing must look and read the same as before the first.
    EXPECT_EQ(ShowModalAndRun(*window,
                              [&] {
                                  visibleAgain = window->isVisible();
                                  whileShownAgain = Describe(*window);
                                  QTest::mouseMove(window.get(), emptySpot);
                                  lookWhileShownAgain = window->grab().toImage();
                                  clickOk();
                              }),
              1);
    EXPECT_TRUE(visibleAgain);
    // Compared while shown and again after closing, so neither showing nor hiding changes what the
    // user sees.
    EXPECT_EQ(whileShownAgain, before);
    EXPECT_EQ(Describe(*window), before);
    // Pixel for pixel against the grab taken before the window was ever shown.
    EXPECT_TRUE(lookWhileShownAgain == lookBefore);
}

// The click on Ok hides the window under the pointer; the next showing draws
// the button from where the pointer is then, not from where it was.
TEST_P(InfoWindowClosing, OkLooksHotOnlyWhileThePointerIsOnIt)
{
    auto window = MakeWindow(GetParam());
    auto* ok = qobject_cast<GradientButton*>(OkButton(*window));
    ASSERT_NE(ok, nullptr);
    // About the middle of the 76 by 25 button.
    const QPoint onOk(38, 12);
    using Look = GradientButton::Look;
    // Each variable starts at the opposite of the expected look, so a step that never ran fails
    // the checks.
    Look whilePointedAt = Look::Normal;
    Look shownAwayFromThePointer = Look::Hot;
    Look shownUnderThePointer = Look::Normal;
    Look leftAfterwards = Look::Hot;

    ShowModalAndRun(*window, [&] {
        QTest::mouseMove(ok, onOk);
        whilePointedAt = ok->look();
        // The click hides the window while the pointer is still on the button.
        QTest::mouseClick(ok, Qt::LeftButton, {}, onOk);
    });
    EXPECT_EQ(whilePointedAt, Look::Hot);
    // Once hidden, the button must no longer be drawn hot.
    EXPECT_EQ(ok->look(), Look::Normal) << "hidden";

    // The pointer is put 40 pixels above and left of the window, outside it, before the next
    // showing.
    QCursor::setPos(window->mapToGlobal(QPoint(-40, -40)));
    ShowModalAndRun(*window, [&] {
        shownAwayFromThePointer = ok->look();
        // click() needs no pointer, so the pointer stays where it was put.
        ok->click();
    });
    EXPECT_EQ(shownAwayFromThePointer, Look::Normal);

    // The pointer starts on the button, so it must be hot from the moment the window is shown.
    QCursor::setPos(ok->mapToGlobal(onOk));
    ShowModalAndRun(*window, [&] {
        shownUnderThePointer = ok->look();
        // Moving to the empty corner must drop the hot look at once.
        QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
        leftAfterwards = ok->look();
        ok->click();
    });
    EXPECT_EQ(shownUnderThePointer, Look::Hot);
    EXPECT_EQ(leftAfterwards, Look::Normal);
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowClosing, testing::Values(Window::Help, Window::About),
                         [](const auto& info) { return WindowName(info.param); });

// ---------------------------------------------------------------------------
// Modality and placement over the main window

struct PlacementRow {
    // Window to show.
    Window window;
    // Whether the main window is passed as owner; without one the window centres on the screen.
    bool ownedByMainWindow;
    // Test name and printed name.
    const char* name;
};

// A window without an owner is centred on the screen, never over a window
// that merely happens to be active.
const PlacementRow kPlacements[] = {
    {Window::Help, true, "Help_Owned"},
    {Window::Help, false, "Help_Unowned"},
    {Window::About, true, "About_Owned"},
    {Window::About, false, "About_Unowned"},
};

// Prints a placement row by its name.
void PrintTo(const PlacementRow& row, std::ostream* out)
{
    *out << row.name;
}

class InfoWindowPlacement : public testing::TestWithParam<PlacementRow> {};

TEST_P(InfoWindowPlacement, IsCentredOverItsOwnerAndTheMainWindowTakesNoInputMeanwhile)
{
    const PlacementRow& row = GetParam();
    QWidget mainWindow;
    mainWindow.setGeometry(130, 90, 715, 535);
    auto* mainButton = new QPushButton(QStringLiteral("Add"), &mainWindow);
    mainButton->setGeometry(89, 37, 75, 21);
    QSignalSpy mainClicks(mainButton, &QPushButton::clicked);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.activateWindow();
    // The main window is active in every row, so the unowned rows show that merely being active
    // does not make a window the centre.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    // The button's centre in main-window coordinates, which is what the clicks on its native
    // window expect.
    const QPoint onMainButton = mainButton->geometry().center();

    auto window = MakeWindow(row.window, row.ownedByMainWindow ? &mainWindow : nullptr);
    // Called at each check rather than once, so it uses the main window's position after it has
    // been moved.
    const auto centreBelow = [&] {
        return row.ownedByMainWindow ? mainWindow.frameGeometry().center()
                                     : QGuiApplication::primaryScreen()->availableGeometry().center();
    };
    QPoint offCentre;
    bool modal = false;
    QWindow* transientParent = nullptr;
    int clicksWhileShown = -1;
    ShowModalAndRun(*window, [&] {
        // Frame geometry includes the title bar, so centring is judged on the whole window as
        // placed on the desktop.
        offCentre = window->frameGeometry().center() - centreBelow();
        transientParent = window->windowHandle()->transientParent();
        // Both must hold: the window is the active modal widget and its modality is
        // application-wide.
        modal = QApplication::activeModalWidget() == window.get() && window->windowModality() == Qt::ApplicationModal;
        // A click on the main window's Add button while the info window is modal.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, onMainButton);
        // Delivers anything queued by the click before the button's clicks are counted.
        QCoreApplication::processEvents();
        clicksWhileShown = int(mainClicks.count());
        QTest::mouseClick(OkButton(*window), Qt::LeftButton);
    });
    // Up to 2 pixels off in total allows for halving odd sizes, such as the Help window's width of
    // 377.
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
    EXPECT_TRUE(modal);
    if (row.ownedByMainWindow)
        EXPECT_EQ(transientParent, mainWindow.windowHandle()) << "the desktop keeps it above its owner";
    EXPECT_EQ(clicksWhileShown, 0);

    // The same click reaches the main window once the window is closed.
    QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, onMainButton);
    // With the window closed, the same click now reaches the Add button and counts once.
    EXPECT_EQ(mainClicks.count(), 1);

    // Moving the main window moves the next showing of an owned one with it.
    mainWindow.move(40, 30);
    ShowModalAndRun(*window, [&] {
        offCentre = window->frameGeometry().center() - centreBelow();
        QTest::mouseClick(OkButton(*window), Qt::LeftButton);
    });
    // Checked again at the second showing with the same 2-pixel allowance.
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
}

// Test names such as Help_Owned and About_Unowned.
INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowPlacement, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
