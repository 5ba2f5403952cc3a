// Where a window is placed: centred over what it belongs to, kept inside the
// screen's free area with its title bar showing.

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "platform/WindowPlacement.h"

namespace {

struct PlacementCase {
    const char* name;
    QSize window;  // frame included
    QRect over;
    QRect freeArea;
    QPoint expected;
};

void PrintTo(const PlacementCase& row, std::ostream* out)
{
    *out << row.name;
}

class PlaceWindowTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceWindowTest, CentresAndKeepsTheTitleBarInTheFreeArea)
{
    const PlacementCase& row = GetParam();
    QWidget window;
    (void)window.winId();
    const QMargins frame = window.windowHandle()->frameMargins();
    window.setFixedSize(row.window.shrunkBy(frame));
    vantrel::PlaceWindow(window, row.over, row.freeArea);
    EXPECT_EQ(window.frameGeometry().topLeft(), row.expected);
    EXPECT_EQ(window.frameGeometry().size(), row.window);
}

const QSize kMain(715, 535);
const QSize kHelp(377, 335);

const PlacementCase kPlacements[] = {
    // An 800 x 600 screen without panels: where the window always stood.
    {"FitsOnAWholeScreen", kMain, {0, 0, 800, 600}, {0, 0, 800, 600}, {42, 32}},
    // A panel on the left: centred on what it leaves.
    {"BesideALeftPanel", kMain, {48, 0, 1232, 1024}, {48, 0, 1232, 1024}, {306, 244}},
    // 1366 x 768 at 150 %, a panel of 27 pixels at the top: 910 x 494 free.
    {"TallerThanTheFreeArea", kMain, {0, 18, 910, 494}, {0, 18, 910, 494}, {97, 18}},
    {"TallerAndWider", kMain, {0, 18, 600, 400}, {0, 18, 600, 400}, {0, 18}},
    // Help over a main window that the user dragged half off the screen.
    {"OverAnOwnerAboveTheTop", kHelp, {100, -300, 715, 535}, {0, 20, 1280, 1004}, {269, 20}},
    {"OverAnOwnerBelowTheBottom", kHelp, {100, 700, 715, 535}, {0, 20, 1280, 1004}, {269, 689}},
    {"OverAnOwnerLeftOfTheScreen", kHelp, {-500, 200, 715, 535}, {0, 0, 1280, 1024}, {0, 300}},
    {"OverAnOwnerWhollyInside", kHelp, {100, 100, 715, 535}, {0, 0, 1280, 1024}, {269, 200}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlaceWindowTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
