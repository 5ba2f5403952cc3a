// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the values files met at start, and what the user
// is told of a file it cannot use.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QtTest/qtestspontaneevent.h>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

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

class MainWindowLoadTest : public MainWindowTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(MainWindowLoadTest, ShowsAndDrawsTheStoredValuesAndWritesThemBackUnchanged)
{
    ASSERT_TRUE(WriteAll(valuesFile(), GetParam().bytes));
    Start();
    EXPECT_EQ(CellsLeftToRight(), GetParam().cells);
    EXPECT_EQ(form().Series1().size(), 9u);
    Stop();
    QByteArray expected = GetParam().bytes.left(80);
    expected.append(80 - expected.size(), '\0');
    EXPECT_EQ(ReadAll(valuesFile()), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, MainWindowLoadTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ASignallingNanStopsTheLoadAtItsCellAndReachesTheErrorHandler)
{
    // Index 5 is a signalling NaN; the cells are written oldest first.
    const QByteArray stored = Bytes({1, 2, 3, 4, 5, FromBits(0x7FF0'0000'0000'0001ull), 7, 8, 9, 10});
    ASSERT_TRUE(WriteAll(valuesFile(), stored));
    Start();
    EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Invalid floating point operation.")});
    EXPECT_EQ(CellsLeftToRight(),
              (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7"),
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_TRUE(form().Series1().empty()) << "the history is not drawn after the error";
    EXPECT_TRUE(form().isVisible());
    Stop();
    EXPECT_EQ(ReadAll(valuesFile()), stored);
}

TEST_F(MainWindowTest, AReadOnlyValuesFileIsNeitherLoadedNorOverwritten)
{
    const QByteArray stored = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(WriteAll(valuesFile(), stored));
    ASSERT_TRUE(SetRights(valuesFile(), 0444));
    {
        OrdinaryUser user;
        Start();
        EXPECT_EQ(CellsLeftToRight(), QStringList(10, QString()));
        EXPECT_EQ(form().Series1().size(), 9u);
        EXPECT_EQ(form().Series1().MaxY(), 0);
        Enter({QStringLiteral("5")});
        Stop();
    }
    EXPECT_EQ(ReadAll(valuesFile()), stored);
}

TEST_F(MainWindowTest, AFolderOfThatNameIsLeftAloneAndTheUserIsTold)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("vantrel.dat")));
    Start();
    QCoreApplication::processEvents();
    EXPECT_EQ(TakeErrors(),
              QStringList{QStringLiteral("Your prices will not be kept: \"%1\" is not a file. Move what stands there "
                                         "out of the way, then start Vantrel again.")
                              .arg(valuesFile())})
        << "told at start, before anything is typed";
    EXPECT_EQ(CellsLeftToRight(), kZeros);
    EXPECT_TRUE(form().Series1().empty());
    Stop();
    EXPECT_TRUE(QFileInfo(valuesFile()).isDir());
}

// The close box saves while the window stands: a save that fails is told in
// a box over it, which offers to try again or to close without saving; a
// save that succeeds says nothing and is not done a second time as the
// window goes. A box put away (Escape, its close box) means "not now": the
// window stays, nothing is tried until the next close, which asks again.
TEST_F(MainWindowTest, TheCloseBoxTellsAFailedSaveWhileTheWindowStands)
{
    using Choice = vantrel::SaveFailureChoice;
    const struct {
        const char* name;
        bool inTheWay;                // a folder where the file belongs
        std::vector<Choice> choices;  // one per box, in turn
        int closes;                   // presses of the close box
        bool windowCloses;            // at the last press
        bool saved;
    } cases[] = {
        {"nothing in the way", false, {}, 1, true, true},
        {"close without saving", true, {Choice::CloseWithoutSaving}, 1, true, false},
        {"try again once the way is clear", true, {Choice::TryAgain}, 1, true, true},
        {"try again twice", true, {Choice::TryAgain, Choice::TryAgain}, 1, true, true},
        {"box put away", true, {Choice::Dismissed}, 1, false, false},
        {"box put away, the next close asks again",
         true,
         {Choice::Dismissed, Choice::CloseWithoutSaving},
         2,
         true,
         false},
        {"box put away, then try again", true, {Choice::Dismissed, Choice::TryAgain}, 2, true, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(folder()));
        Start();
        Enter({QStringLiteral("1.5")});
        if (row.inTheWay)
            ASSERT_TRUE(QDir().mkdir(valuesFile()));
        QStringList told;
        std::size_t asked = 0;
        const vantrel::SaveFailureAsker previous = vantrel::SetSaveFailureAsker(
            [&](const QString& text, bool mayTryAgain) {
                EXPECT_TRUE(form().isVisible()) << "told while the window stands";
                EXPECT_TRUE(mayTryAgain) << "a thing moved out of the way lets the save go through";
                told << text;
                const Choice choice = asked < row.choices.size() ? row.choices[asked] : Choice::CloseWithoutSaving;
                // The way is cleared with the last answer that tries again.
                if (++asked == row.choices.size() && choice == Choice::TryAgain)
                    EXPECT_TRUE(QDir().rmdir(valuesFile()));
                return choice;
            });
        bool accepted = false;
        for (int close = 0; close < row.closes; ++close) {
            // As the window system delivers the close box's request (sending
            // it would mark it as the program's own).
            QCloseEvent closeBox;
            QSpontaneKeyEvent::setSpontaneous(&closeBox);
            static_cast<QObject&>(form()).event(&closeBox);
            accepted = closeBox.isAccepted();
        }
        vantrel::SetSaveFailureAsker(previous);
        EXPECT_EQ(accepted, row.windowCloses);
        EXPECT_EQ(asked, row.choices.size());
        EXPECT_EQ(told, QStringList(qsizetype(row.choices.size()),
                                    QStringLiteral("Your prices were not saved: \"%1\" is not a file. Move what stands "
                                                   "there out of the way, then try again.")
                                        .arg(valuesFile())));
        EXPECT_TRUE(TakeErrors().isEmpty());
        if (row.saved) {
            EXPECT_EQ(ReadAll(valuesFile()), Bytes({1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            ASSERT_TRUE(QFile::remove(valuesFile()));
        }
        Stop();
        EXPECT_FALSE(QFileInfo(valuesFile()).isFile()) << "saved at most once, at the close box";
        ASSERT_TRUE(QDir(folder()).removeRecursively());
    }
}

// A request to end while the box of a failed save is up ends the run: the
// box goes as if put away, no other box comes, and the one save after the
// event loop tells whether the prices were kept. Each case in a process of
// its own: once the run ends, no event loop runs again.
class EndWithTheBoxUpTest : public MainWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(EndWithTheBoxUpTest, EndsWithOneMoreSave)
{
    const bool roomAgain = GetParam();
    Start();
    Enter({QStringLiteral("1.5")});
    ASSERT_TRUE(QDir().mkdir(valuesFile()));
    int asked = 0;
    const vantrel::SaveFailureAsker previous = vantrel::SetSaveFailureAsker([&](const QString&, bool) {
        ++asked;
        if (roomAgain)
            EXPECT_TRUE(QDir().rmdir(valuesFile()));
        form().endRun();
        // What the real box returns when its loop is made to return.
        return vantrel::SaveFailureChoice::Dismissed;
    });
    QCloseEvent closeBox;
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    static_cast<QObject&>(form()).event(&closeBox);
    vantrel::SetSaveFailureAsker(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(closeBox.isAccepted());

    testing::internal::CaptureStderr();
    form().SaveValues();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(form().pricesLost(), !roomAgain);
    if (roomAgain) {
        EXPECT_EQ(said, "");
        EXPECT_EQ(ReadAll(valuesFile()), Bytes({1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    } else {
        EXPECT_EQ(said, QStringLiteral("vantrel: Your prices were not saved: \"%1\" is not a file. Move what stands "
                                       "there out of the way, then try again\n")
                            .arg(valuesFile())
                            .toStdString());
    }
    testing::internal::CaptureStderr();
    Stop();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "saved and told once";
    EXPECT_TRUE(TakeErrors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Room, EndWithTheBoxUpTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "RoomAgain" : "DiskStillFull");
});

}  // namespace
