// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the values files met at start, and what the user
// is told of a file it cannot use.

#include <gtest/gtest.h>

#include <optional>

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
              QStringList{QStringLiteral("Your prices will not be kept: \"%1\" is not a file.").arg(valuesFile())})
        << "told at start, before anything is typed";
    EXPECT_EQ(CellsLeftToRight(), kZeros);
    EXPECT_TRUE(form().Series1().empty());
    Stop();
    EXPECT_TRUE(QFileInfo(valuesFile()).isDir());
}

// The close box saves while the window stands: a save that fails is told in
// the error box over it, once; a save that succeeds says nothing and is not
// done a second time as the window goes.
TEST_F(MainWindowTest, TheCloseBoxTellsAFailedSaveWhileTheWindowStands)
{
    for (const bool folderRemoved : {false, true}) {
        SCOPED_TRACE(folderRemoved ? "folder removed" : "nothing in the way");
        ASSERT_TRUE(QDir().mkpath(folder()));
        Start();
        Enter({QStringLiteral("1.5")});
        if (folderRemoved)
            ASSERT_TRUE(QDir(folder()).removeRecursively());
        std::optional<bool> visibleWhenTold;
        vantrel::SetErrorReporter([&](const QString& text) {
            visibleWhenTold = form().isVisible();
            errors_ << text;
        });
        // As the window system delivers the close box's request (sending it
        // would mark it as the program's own).
        QCloseEvent closeBox;
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        static_cast<QObject&>(form()).event(&closeBox);
        if (folderRemoved) {
            EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Your prices were not saved: the folder of \"%1\" was "
                                                               "removed while Vantrel ran.")
                                                    .arg(valuesFile())});
            EXPECT_EQ(visibleWhenTold, true);
        } else {
            EXPECT_EQ(ReadAll(valuesFile()), Bytes({1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            ASSERT_TRUE(QFile::remove(valuesFile()));
        }
        Stop();
        EXPECT_FALSE(QFileInfo::exists(valuesFile())) << "saved once, at the close box";
        vantrel::SetErrorReporter([this](const QString& text) { errors_ << text; });
    }
}

}  // namespace
