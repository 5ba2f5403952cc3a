// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the footer link, Help and About, and the modal
// windows over the main one.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QApplication>
#include <QCursor>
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

// opened_ must hold exactly one URL, the product site, after a single click; the link also shows a
// pointing-hand cursor.
TEST_F(MainWindowTest, TheFooterLinkOpensTheProductSite)
{
    Start();
    QTest::mouseClick(form().Label1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened_, QList<QUrl>{QUrl(QString::fromLatin1(vantrel::links::kProductSite))});
    EXPECT_EQ(form().Label1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, HelpShowsTheHelpWindowModally)
{
    Start();
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, [&help] { return &help; });
    QWidget* seenModal = nullptr;
    QPoint offCentre;
    // Click does not return while the Help window is modal, so this zero-time timer runs inside
    // the modal loop. There it records the window and its centre, then closes it so that Click can
    // return.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        seenModal = QApplication::activeModalWidget();
        offCentre = help.frameGeometry().center() - form().frameGeometry().center();
        // When no modal window is up, nothing is closed and seenModal stays null, so the EXPECT
        // below fails instead of the test hanging.
        if (seenModal)
            seenModal->close();
    });
    closer.start(0);
    Click(form().JvNavPanelButton2);
    EXPECT_EQ(seenModal, &help);
    // The one-pixel allowance covers rounding when the window is centred over the main window.
    EXPECT_LE(offCentre.manhattanLength(), 1) << "centred over the main window";
    EXPECT_TRUE(form().JvNavPanelButton1->isHidden()) << "About can never be reached";
}

// The program makes the Help window only when Help is first clicked: the
// main window asks for it then, not before.
TEST_F(MainWindowTest, HelpAsksForItsWindowOnlyWhenClicked)
{
    Start();
    std::unique_ptr<TfmHelp> help;
    int asked = 0;
    // The About factory returns null. The Help factory counts every call and builds the window
    // only on its first call.
    form().setInformationWindows([]() -> TfmAbout* { return nullptr; },
                                 [&] {
                                     ++asked;
                                     if (!help)
                                         help = std::make_unique<TfmHelp>(&form());
                                     return help.get();
                                 });
    // Pending events are run first, so any deferred request for the window would already have
    // shown in asked.
    QApplication::processEvents();
    EXPECT_EQ(asked, 0);
    QWidget* seenModal = nullptr;
    QTimer::singleShot(0, &form(), [&] {
        seenModal = QApplication::activeModalWidget();
        if (seenModal)
            seenModal->close();
    });
    Click(form().JvNavPanelButton2);
    // A single click asks for the window once, and the window shown modally is the one the factory
    // built.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seenModal, help.get());
}

// A modal window takes the input, and with it the hot look of the button
// under the pointer; when it closes, the buttons look from where the pointer
// is then.
enum class ModalWindow { Help, ErrorBox };

// One case pairs the kind of modal window with whether the pointer leaves the button while that
// window is up. The field after is the look the button must take once the window closes.
struct ModalHoverCase {
    const char* name;
    ModalWindow modal;
    bool pointerMovesMeanwhile;
    GradientButton::Look after;
};

const ModalHoverCase kModalHoverCases[] = {
    {"HelpPointerStays", ModalWindow::Help, false, GradientButton::Look::Hot},
    {"HelpPointerMovesAway", ModalWindow::Help, true, GradientButton::Look::Normal},
    {"ErrorBoxPointerStays", ModalWindow::ErrorBox, false, GradientButton::Look::Hot},
    {"ErrorBoxPointerMovesAway", ModalWindow::ErrorBox, true, GradientButton::Look::Normal},
};

class MainWindowModalHoverTest : public MainWindowTest, public testing::WithParamInterface<ModalHoverCase> {};

TEST_P(MainWindowModalHoverTest, NoButtonLooksHotWhileAModalWindowHasTheInput)
{
    const ModalHoverCase& c = GetParam();
    Start();
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, [&help] { return &help; });
    // For the error box, the Calculate button serves only as the button under the pointer; the box
    // itself is raised by RunGuarded below.
    GradientButton* button = c.modal == ModalWindow::Help ? form().JvNavPanelButton2 : form().JvNavPanelButton4;
    // The point (20, 10) lies inside the button, and the ASSERT below confirms the hot look before
    // any modal window opens.
    QTest::mouseMove(button, QPoint(20, 10));
    ASSERT_EQ(button->look(), GradientButton::Look::Hot);

    // An empty optional tells a run where no modal window appeared apart from one that saw the
    // wrong look.
    std::optional<GradientButton::Look> whileModal;
    QTimer::singleShot(0, &form(), [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        whileModal = button->look();
        if (c.pointerMovesMeanwhile)
            QCursor::setPos(modal->mapToGlobal(QPoint(5, 5)));
        modal->close();
    });
    if (c.modal == ModalWindow::Help) {
        Click(button);
    } else {
        // The current reporter is swapped for an empty one around the throw and put back
        // afterwards. With it in place, the test expects RunGuarded to put up a modal window for
        // the error.
        const vantrel::ErrorReporter recorder = vantrel::SetErrorReporter({});
        vantrel::RunGuarded(&form(), [] { throw std::runtime_error("Stopped"); });
        vantrel::SetErrorReporter(recorder);
    }
    ASSERT_TRUE(whileModal.has_value()) << "no modal window";
    EXPECT_EQ(*whileModal, GradientButton::Look::Normal);
    EXPECT_EQ(button->look(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Modals, MainWindowModalHoverTest, testing::ValuesIn(kModalHoverCases),
                         [](const testing::TestParamInfo<ModalHoverCase>& info) {
                             return std::string(info.param.name);
                         });

// The program creates the information windows before it shows the main
// window; they belong to it, but showing it must not prepare them.
TEST_F(MainWindowTest, ShowingTheMainWindowReadsNoPictureOfTheHiddenWindows)
{
    // The form is built here instead of through Start, so the information windows can be made
    // before it is shown, as the program does.
    form_ = std::make_unique<TForm1>(testing_support::KeeperFor(executable()));
    TfmAbout about(form_.get());
    TfmHelp help(form_.get());
    form().setInformationWindows([&about] { return &about; }, [&help] { return &help; });
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QApplication::processEvents();
    // A null pixmap means the picture was never read.
    for (const LinkLabel* picture : {about.Image1, about.Image2, help.Image2})
        EXPECT_TRUE(picture->pixmap().isNull()) << picture->objectName().toStdString();
}

}  // namespace
