// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): dark and high-contrast desktops.

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>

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

// A desktop's palette, one colour per role in QPalette's order of roles, as a
// desktop theme hands it to every program.
QPalette DesktopPalette(std::initializer_list<QRgb> colours)
{
    QPalette palette;
    int role = 0;
    for (QRgb colour : colours)
        palette.setColor(QPalette::All, QPalette::ColorRole(role++), QColor::fromRgba(colour));
    return palette;
}

struct ThemeCase {
    const char* name;
    QPalette palette;
};

void PrintTo(const ThemeCase& row, std::ostream* out)
{
    *out << row.name;
}

const ThemeCase kThemes[] = {
    // qt6ct's "darker" scheme.
    {"Dark", DesktopPalette({0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff,
                             0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9,
                             0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff})},
    // White and yellow on black, every bevel white.
    {"HighContrast",
     DesktopPalette({0xffffffff, 0xff000000, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                     0xffffffff, 0xffffffff, 0xff000000, 0xff000000, 0xffffffff, 0xffffff00, 0xff000000,
                     0xff00ffff, 0xffff00ff, 0xff000000, 0xffffffff, 0xff000000, 0xffffff00, 0xffffffff})},
};

class DesktopThemeTest : public MainWindowTest, public testing::WithParamInterface<ThemeCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The text cursor shows steadily instead of blinking, so that two
        // pictures of the entry field can be compared.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        desktopPalette_ = QApplication::palette();
    }
    void TearDown() override
    {
        QApplication::setPalette(desktopPalette_);
        QApplication::setCursorFlashTime(flashTime_);
        MainWindowTest::TearDown();
    }

    // The three windows as a user sees them after a Calculate, the pointer
    // away from every button.
    std::vector<QImage> Pictures()
    {
        Start();
        Enter(kMixed);
        Calculate();
        QCursor::setPos(form().mapToGlobal(QPoint(300, 250)));
        QTest::mouseMove(&form(), QPoint(300, 250));
        TfmHelp help(&form());
        TfmAbout about(&form());
        std::vector<QImage> pictures{form().grab().toImage(), help.grab().toImage(), about.grab().toImage()};
        // A desktop may change its theme while the program runs.
        QApplication::setPalette(GetParam().palette);
        pictures.push_back(form().grab().toImage());
        pictures.push_back(help.grab().toImage());
        Stop();
        return pictures;
    }

    int flashTime_ = 0;
    QPalette desktopPalette_;
};

TEST_P(DesktopThemeTest, EveryWindowShowsTheSamePixelsAsOnTheDefaultDesktop)
{
    const std::vector<QImage> plain = Pictures();
    QApplication::setPalette(desktopPalette_);
    ASSERT_EQ(plain[3], plain[0]) << "the main window changed when the desktop changed its theme";
    ASSERT_EQ(plain[4], plain[1]) << "the Help window changed when the desktop changed its theme";

    // The windows are made on a desktop that has the theme from the start.
    QApplication::setPalette(GetParam().palette);
    const std::vector<QImage> themed = Pictures();
    const char* const names[] = {"main window", "Help window", "About window"};
    for (int window = 0; window < 3; ++window)
        EXPECT_EQ(themed[std::size_t(window)], plain[std::size_t(window)]) << names[window];

    // The theme does reach what is the toolkit's: its own windows follow it.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), GetParam().palette.color(QPalette::Window));
}

INSTANTIATE_TEST_SUITE_P(Themes, DesktopThemeTest, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

}  // namespace
