// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): input waiting when Calculate lets the events
// run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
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

void PostClick(QWidget* widget)
{
    const QPointF at(20, 10);
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// Each input waits in the queue when Calculate is clicked, runs inside it
// where it lets the events run, and then the interrupted run goes on: with
// the averages of the ladder as it was, from the newest price and over the
// arrows as the input left them.
enum class QueuedInput { Add, Enter, Clear, Key, SecondCalculate, Help, CloseRequest };

struct NestedCase {
    const char* name;
    QueuedInput input;
    QString newestCell;     // StaticText1 afterwards
    QString field;          // the entry field afterwards
    std::size_t arrows;     // in the list afterwards
    double predictionFrom;  // the outer run's arrow starts at (10, this)
    bool windowShown;
};

void PrintTo(const NestedCase& row, std::ostream* out)
{
    *out << row.name;
}

const NestedCase kNestedCases[] = {
    {"Add", QueuedInput::Add, QStringLiteral("50"), QString(), 10, 50, true},
    {"Enter", QueuedInput::Enter, QStringLiteral("50"), QString(), 10, 50, true},
    // Clear leaves the arrows: the prediction starts from the new zero.
    {"Clear", QueuedInput::Clear, QString(), QStringLiteral("50"), 10, 0, true},
    {"KeyThroughTheFilter", QueuedInput::Key, QStringLiteral("105"), QStringLiteral("50."), 10, 105, true},
    // The nested run adds its own prediction; the outer one adds a second.
    {"SecondCalculate", QueuedInput::SecondCalculate, QStringLiteral("105"), QStringLiteral("50"), 11, 105, true},
    {"HelpWithItsModalLoop", QueuedInput::Help, QStringLiteral("105"), QStringLiteral("50"), 10, 105, true},
    {"CloseRequest", QueuedInput::CloseRequest, QStringLiteral("105"), QStringLiteral("50"), 10, 105, false},
};

class NestedInCalculateTest : public MainWindowTest, public testing::WithParamInterface<NestedCase> {};

TEST_P(NestedInCalculateTest, RunsInsideItAndTheRestFollowsWhatItLeft)
{
    const NestedCase& row = GetParam();
    Start();
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, [&help] { return &help; });
    Enter(kMixed);
    Type(QStringLiteral("50"));
    const vantrel::Prices before = form().Prices();

    const auto postKey = [&](Qt::Key key, const QString& text) {
        QCoreApplication::postEvent(form().JvDotNetEdit1, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(form().JvDotNetEdit1, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    };
    // Closes the Help window by its Ok button from inside its own modal loop.
    struct OkOnShow : QObject {
        TfmHelp* help = nullptr;
        bool shownModally = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                QTimer::singleShot(0, help, [this] {
                    shownModally = QApplication::activeModalWidget() == help;
                    QTest::mouseClick(help->JvNavPanelButton4, Qt::LeftButton);
                });
            return false;
        }
    } okOnShow;
    okOnShow.help = &help;
    help.installEventFilter(&okOnShow);

    switch (row.input) {
    case QueuedInput::Add: PostClick(form().JvNavPanelButton3); break;
    case QueuedInput::Enter: postKey(Qt::Key_Return, QStringLiteral("\r")); break;
    case QueuedInput::Clear: PostClick(form().JvNavPanelButton5); break;
    case QueuedInput::Key: postKey(Qt::Key_Comma, QStringLiteral(",")); break;
    case QueuedInput::SecondCalculate: PostClick(form().JvNavPanelButton4); break;
    case QueuedInput::Help: PostClick(form().JvNavPanelButton2); break;
    case QueuedInput::CloseRequest: QCoreApplication::postEvent(form().windowHandle(), new QCloseEvent); break;
    }
    Calculate();

    EXPECT_EQ(form().StaticText1->text(), row.newestCell);
    EXPECT_EQ(form().JvDotNetEdit1->text(), row.field);
    EXPECT_EQ(form().isVisible(), row.windowShown);
    EXPECT_EQ(okOnShow.shownModally, row.input == QueuedInput::Help);
    EXPECT_FALSE(help.isVisible());
    // The signal and the shares are those of the ladder before the input.
    EXPECT_EQ(ShownSignal(), QStringLiteral("No Trade"));
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
    const vantrel::ArrowList& arrows = form().Series1();
    ASSERT_EQ(arrows.size(), row.arrows);
    const vantrel::Arrow& outer = arrows[arrows.size() - 1];
    EXPECT_EQ(outer.X, 10);
    EXPECT_EQ(outer.Y, row.predictionFrom);
    EXPECT_EQ(outer.colour, vantrel::SignalColour(vantrel::SignalKind::NoTrade));
    // Over the range of every arrow present before it, a nested prediction included.
    vantrel::ArrowList beforeOuter;
    for (std::size_t i = 0; i + 1 < arrows.size(); ++i)
        beforeOuter.AppendArrow(arrows[i].X, arrows[i].Y, arrows[i].EndX, arrows[i].EndY, {}, arrows[i].colour);
    const double sellShare = vantrel::ComputeSignal(vantrel::ComputeAverages(before)).SellShare;
    EXPECT_EQ(outer.EndY,
              vantrel::PredictedPrice(beforeOuter.MaxY(), beforeOuter.MinY(), sellShare, row.predictionFrom));
    if (row.input == QueuedInput::SecondCalculate) {
        EXPECT_NEAR(arrows[9].EndY, 107.28, 0.01) << "the nested run's own prediction";
        EXPECT_LT(arrows[9].EndY, outer.EndY) << "the outer run's range includes it, so it points further";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, NestedInCalculateTest, testing::ValuesIn(kNestedCases),
                         [](const testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

}  // namespace
