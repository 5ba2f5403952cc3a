// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the start and the end of a run: the first run,
// the save at the end, the current directory.

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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

// On a first run no values file exists. The window starts with empty cells, no signal controls and
// zero shares, and Stop then writes ten zero values.
TEST_F(MainWindowTest, FirstRunShowsTheLayoutsTextsAndSavesEightyBytes)
{
    Start();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Vantrel 1.0"));
    EXPECT_EQ(CellsLeftToRight(), kZeros);
    EXPECT_TRUE(form().Series1().empty());
    EXPECT_EQ(VisibleSignalControls(), 0);
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("0.00 % "), QStringLiteral(" 0.00 %")}));
    EXPECT_EQ(form().JvDotNetEdit1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1);
    EXPECT_FALSE(QFileInfo::exists(valuesFile()));
    Stop();
    // Eighty zero bytes means ten values of eight bytes each, all zero.
    EXPECT_EQ(ReadAll(valuesFile()), QByteArray(80, '\0'));
}

TEST_F(MainWindowTest, SavesWhatTheCellsLastParsedToAndLoadsItAtTheNextStart)
{
    Start();
    // Entries are given oldest first, so the last entered price (1.23456) becomes the first value
    // written.
    Enter({QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("1.23456")});
    Stop();
    EXPECT_EQ(ReadAll(valuesFile()), Bytes({1.23456, 2, 1.5, 0, 0, 0, 0, 0, 0, 0}));

    Start();
    // The newest price appears in the rightmost cell, rounded to four decimals on screen.
    EXPECT_EQ(CellsLeftToRight(),
              (QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("1.2346")}));
    EXPECT_EQ(form().Series1().size(), 9u);
    EXPECT_EQ(VisibleSignalControls(), 0);
    Calculate();
    EXPECT_EQ(form().Prices()[0], 1.23456) << "a loaded price stays exact behind its four decimals";
    Enter({QStringLiteral("3")});
    Stop();
    // Entering 3 puts it at the front and shifts the earlier values one place along.
    EXPECT_EQ(ReadAll(valuesFile()), Bytes({3, 1.23456, 2, 1.5, 0, 0, 0, 0, 0, 0}));
}

// The file is written when the window has already disappeared.
TEST_F(MainWindowTest, ThePricesAreWrittenAfterTheWindowHasDisappeared)
{
    // Records whether the file already existed at the window's first Hide event. The filter
    // returns false, so the event still reaches the window.
    struct HideWatch : QObject {
        QString file;
        std::optional<bool> writtenWhenHidden;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide && !writtenWhenHidden)
                writtenWhenHidden = QFileInfo::exists(file);
            return false;
        }
    } watch;
    watch.file = valuesFile();
    Start();
    Enter({QStringLiteral("1.5")});
    // Installed just before Stop, so only the Hide caused by stopping is observed.
    form().installEventFilter(&watch);
    Stop();
    ASSERT_TRUE(watch.writtenWhenHidden.has_value());
    EXPECT_FALSE(*watch.writtenWhenHidden);
    EXPECT_EQ(QFileInfo(valuesFile()).size(), 80);
}

TEST_F(MainWindowTest, TheCurrentDirectoryPlaysNoPart)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The file is written before Start, so the 7 must come from loading it at startup.
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes({7, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    Start();
    EXPECT_EQ(form().cell(0)->text(), QStringLiteral("7"));
    Enter({QStringLiteral("8")});
    Stop();
    // Restores the previous directory before the checks, so a failed check cannot leave later
    // tests running in the temporary directory.
    QDir::setCurrent(previous);
    EXPECT_EQ(ReadAll(valuesFile()), Bytes({8, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An empty temporary directory shows that nothing was read from or written to the current
    // directory.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

}  // namespace
