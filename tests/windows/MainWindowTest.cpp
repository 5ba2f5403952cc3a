// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h). Its layout:
// MainWindowLayoutTest.cpp.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ErrorGuard.h"
#include "FileRights.h"
#include "Keepers.h"
#include "Links.h"
#include "MainWindowTest.h"
#include "ValuesFolderTest.h"
#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/ValuesFile.h"
#include "fmAbout.h"
#include "fmHelp.h"
#include "fmMain.h"
#include "platform/AddressOpener.h"
#include "widgets/ChartView.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientBar.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/LabelRow.h"
#include "widgets/LinkLabel.h"
#include "widgets/PassingTip.h"
#include "widgets/PriceCell.h"
#include "widgets/SignalCaption.h"

using namespace testing_support;

namespace {

// Positive infinity for the stored-value tables. Its negation gives the negative infinity they
// also store.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a double from an exact bit pattern, so the tables can store NaN payloads that no
// arithmetic produces. memcpy copies the eight bytes without reading one type through a pointer to
// another.
double FromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The ten cell texts of a window started with no values file: each cell shows "0". A ladder loaded
// from stored zeros shows empty cells instead (see the load cases below).
const QStringList kZeros(10, QStringLiteral("0"));
// Entered in this order, the newest price is 105 and Prices() holds the list reversed (105, 100,
// 103, ... 92). Calculate on it gives "No Trade" with shares of 67.57 % and 32.43 %, the figures
// many tests below compare against.
const QStringList kMixed = {QStringLiteral("92"),  QStringLiteral("97"),  QStringLiteral("94"), QStringLiteral("99"),
                            QStringLiteral("96"),  QStringLiteral("101"), QStringLiteral("98"), QStringLiteral("103"),
                            QStringLiteral("100"), QStringLiteral("105")};  // oldest first

// --- Start and end -----------------------------------------------------------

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
    // Starting writes nothing; the file appears only at Stop. Stop then writes ten doubles of
    // eight bytes each, 10 × 8 = 80 zero bytes.
    EXPECT_FALSE(QFileInfo::exists(valuesFile()));
    Stop();
    EXPECT_EQ(ReadAll(valuesFile()), QByteArray(80, '\0'));
}

TEST_F(MainWindowTest, SavesWhatTheCellsLastParsedToAndLoadsItAtTheNextStart)
{
    Start();
    // Entered oldest first, so 1.23456 is the newest price.
    Enter({QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("1.23456")});
    Stop();
    // The file holds the prices newest first: the three entered values reversed, then seven zeros.
    EXPECT_EQ(ReadAll(valuesFile()), Bytes({1.23456, 2, 1.5, 0, 0, 0, 0, 0, 0, 0}));

    Start();
    // At the next start a stored zero shows as an empty cell, and 1.23456 shows rounded to four
    // decimals, "1.2346".
    EXPECT_EQ(CellsLeftToRight(),
              (QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("1.2346")}));
    // Ten prices give nine arrows, one between each pair of neighbours, even when most of the
    // prices are zero.
    EXPECT_EQ(form().Series1().size(), 9u);
    EXPECT_EQ(VisibleSignalControls(), 0);
    Calculate();
    // Only the cell text is rounded; the value in the ladder is the full double read from the
    // file.
    EXPECT_EQ(form().Prices()[0], 1.23456) << "a loaded price stays exact behind its four decimals";
    Enter({QStringLiteral("3")});
    Stop();
    // The new price goes in at the front of the file and the oldest value, a zero, drops off the
    // end, so the file stays at ten doubles.
    EXPECT_EQ(ReadAll(valuesFile()), Bytes({3, 1.23456, 2, 1.5, 0, 0, 0, 0, 0, 0}));
}

// The file is written when the window has already disappeared.
TEST_F(MainWindowTest, ThePricesAreWrittenAfterTheWindowHasDisappeared)
{
    // At the first Hide event it sees, records whether the values file exists yet; later Hide
    // events leave that first answer alone. It returns false, so the window still receives every
    // event.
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
    // Installed only after Start and Enter, so any hiding during startup cannot set the answer.
    form().installEventFilter(&watch);
    Stop();
    ASSERT_TRUE(watch.writtenWhenHidden.has_value());
    // has_value proves the window was hidden during Stop. False means the file was still absent at
    // that moment, so the write came after the hide.
    EXPECT_FALSE(*watch.writtenWhenHidden);
    EXPECT_EQ(QFileInfo(valuesFile()).size(), 80);
}

TEST_F(MainWindowTest, TheCurrentDirectoryPlaysNoPart)
{
    // A scratch folder made current for the run; nothing may appear in it.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The values file is written while the current directory is elsewhere. The window must still
    // find the 7 in it, so its path cannot depend on the current directory.
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes({7, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    Start();
    EXPECT_EQ(form().cell(0)->text(), QStringLiteral("7"));
    Enter({QStringLiteral("8")});
    Stop();
    // The previous directory is restored before the checks, so the tests that follow run where
    // they began.
    QDir::setCurrent(previous);
    EXPECT_EQ(ReadAll(valuesFile()), Bytes({8, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An empty scratch folder shows the save did not go there either.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// --- Values files met at start -----------------------------------------------

struct LoadCase {
    // One row of the parameterised load test: the file's bytes, written before Start, and the ten
    // cell texts expected afterwards.
    const char* name;
    QByteArray bytes;
    QStringList cells;  // oldest first
};

// Lets googletest print a row by its name alone instead of dumping the whole struct.
void PrintTo(const LoadCase& row, std::ostream* out)
{
    *out << row.name;
}

std::vector<LoadCase> LoadCases()
{
    // Twenty bytes are two whole doubles (1.5 and -2.25) plus the first four bytes of the 3, so
    // this load meets a file that ends inside a value.
    const QByteArray twentyBytes = Bytes({1.5, -2.25, 3, 0, 0, 0, 0, 0, 0, 0}).left(20);
    const QString empty;
    // Each row stores its values newest first, so they appear in the cells from the right. Only
    // whole doubles reach the cells: the cut-off third value of "TwentyBytes" leaves its cell
    // empty. In "LongerThanEighty" the twenty bytes past the eightieth are not shown, and 10 down
    // to 1 read as 1 to 10 from the left.
    return {
        {"EightyZeroBytes", QByteArray(80, '\0'), QStringList(10, empty)},
        {"EmptyFile", QByteArray(), QStringList(10, empty)},
        {"TwentyBytes",
         twentyBytes,
         {empty, empty, empty, empty, empty, empty, empty, empty, QStringLiteral("-2.25"), QStringLiteral("1.5")}},
        {"LongerThanEighty",
         Bytes({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) + QByteArray(20, '\x55'),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
          QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")}},
        {"NanAndInfinityPayloads",
         Bytes({FromBits(0x7FF8'0000'0000'0001ull), kInf, -kInf, FromBits(0xFFF8'0000'0000'0000ull), 1, 0, 0, 0, 0, 0}),
         {empty, empty, empty, empty, empty, QStringLiteral("1"), QStringLiteral("NAN"), QStringLiteral("-INF"),
          QStringLiteral("INF"), QStringLiteral("NAN")}},
    };
}

// Runs the shared fixture once for each row of LoadCases().
class MainWindowLoadTest : public MainWindowTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(MainWindowLoadTest, ShowsAndDrawsTheStoredValuesAndWritesThemBackUnchanged)
{
    ASSERT_TRUE(WriteAll(valuesFile(), GetParam().bytes));
    Start();
    EXPECT_EQ(CellsLeftToRight(), GetParam().cells);
    // Nine arrows whatever the file held, whether it was empty, short, too long or not finite.
    EXPECT_EQ(form().Series1().size(), 9u);
    Stop();
    // The expected file is what was written, cut to 80 bytes and padded with zeros to 80. The
    // empty file comes back as 80 zero bytes. "TwentyBytes" returns its 20 bytes, including the
    // four of the cut-off value, then 60 zeros. "LongerThanEighty" loses its last 20 bytes.
    QByteArray expected = GetParam().bytes.left(80);
    expected.append(80 - expected.size(), '\0');
    EXPECT_EQ(ReadAll(valuesFile()), expected);
}

// The name generator gives each instance its row's name, for example
// Files/MainWindowLoadTest.ShowsAndDrawsTheStoredValuesAndWritesThemBackUnchanged/EmptyFile.
INSTANTIATE_TEST_SUITE_P(Files, MainWindowLoadTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ASignallingNanStopsTheLoadAtItsCellAndReachesTheErrorHandler)
{
    // Index 5 is a signalling NaN; the cells are written oldest first.
    const QByteArray stored = Bytes({1, 2, 3, 4, 5, FromBits(0x7FF0'0000'0000'0001ull), 7, 8, 9, 10});
    // Stored newest first, so 10 is the oldest value and 1 the newest.
    ASSERT_TRUE(WriteAll(valuesFile(), stored));
    Start();
    EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Invalid floating point operation.")});
    // The load works from the oldest value. 10, 9, 8 and 7 reach the four leftmost cells, then the
    // NaN at index 5 raises the error and the remaining six cells keep their starting "0".
    EXPECT_EQ(CellsLeftToRight(),
              (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7"),
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_TRUE(form().Series1().empty()) << "the history is not drawn after the error";
    // The error leaves the window up and usable; only the load and the drawing stopped.
    EXPECT_TRUE(form().isVisible());
    Stop();
    // The save writes back every stored byte, including the values 5 down to 1 that were never
    // shown and the NaN's exact bits.
    EXPECT_EQ(ReadAll(valuesFile()), stored);
}

TEST_F(MainWindowTest, AReadOnlyValuesFileIsNeitherLoadedNorOverwritten)
{
    const QByteArray stored = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(WriteAll(valuesFile(), stored));
    // Read-only for everyone. The checks run while an OrdinaryUser object exists; the braces end
    // its life before the final read.
    ASSERT_TRUE(SetRights(valuesFile(), 0444));
    {
        OrdinaryUser user;
        Start();
        // Not loaded: the cells show empty rather than the stored 1 to 10, and the nine arrows all
        // lie at zero (MaxY 0), as for a ladder of stored zeros.
        EXPECT_EQ(CellsLeftToRight(), QStringList(10, QString()));
        EXPECT_EQ(form().Series1().size(), 9u);
        EXPECT_EQ(form().Series1().MaxY(), 0);
        Enter({QStringLiteral("5")});
        // This Stop tries to save the entry 5; the file must still come out byte for byte as
        // stored.
        Stop();
    }
    EXPECT_EQ(ReadAll(valuesFile()), stored);
}

TEST_F(MainWindowTest, AFolderOfThatNameIsLeftAloneAndTheUserIsTold)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("vantrel.dat")));
    Start();
    // Lets queued events run, so a report posted during Start arrives before TakeErrors reads the
    // list.
    QCoreApplication::processEvents();
    EXPECT_EQ(TakeErrors(),
              QStringList{QStringLiteral("Your prices will not be kept: \"%1\" is not a file. Move what stands there "
                                         "out of the way, then start Vantrel again.")
                              .arg(valuesFile())})
        << "told at start, before anything is typed";
    // kZeros and no arrows: a window that found a folder keeps its starting state, unlike one that
    // loaded a file.
    EXPECT_EQ(CellsLeftToRight(), kZeros);
    EXPECT_TRUE(form().Series1().empty());
    Stop();
    // The folder is still there after Stop; nothing was deleted or written over it.
    EXPECT_TRUE(QFileInfo(valuesFile()).isDir());
}

// The close box saves while the window stands: a save that fails is told in
// a box over it, which offers to try again or to close without saving; a
// save that succeeds says nothing and is not done a second time as the
// window goes.
TEST_F(MainWindowTest, TheCloseBoxTellsAFailedSaveWhileTheWindowStands)
{
    using Choice = vantrel::SaveFailureChoice;
    // One row per way the close can go. choices lists the answers given to successive boxes.
    // windowCloses is whether the close event ends accepted. saved is whether the file holds 1.5
    // right after the close.
    const struct {
        const char* name;
        bool inTheWay;                // a folder where the file belongs
        std::vector<Choice> choices;  // one per box, in turn
        bool windowCloses;
        bool saved;
    } cases[] = {
        {"nothing in the way", false, {}, true, true},
        {"close without saving", true, {Choice::CloseWithoutSaving}, true, false},
        {"try again once the way is clear", true, {Choice::TryAgain}, true, true},
        {"try again twice", true, {Choice::TryAgain, Choice::TryAgain}, true, true},
        {"box put away, way clear", true, {Choice::Dismissed}, false, true},
        {"box put away, then close without saving", true, {Choice::Dismissed, Choice::CloseWithoutSaving}, true, false},
    };
    // Each row starts from an empty folder() and ends by deleting it, so no row sees another row's
    // files.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(folder()));
        Start();
        Enter({QStringLiteral("1.5")});
        // A folder standing at the file's path makes every save fail until the asker removes it.
        if (row.inTheWay)
            ASSERT_TRUE(QDir().mkdir(valuesFile()));
        QStringList told;
        std::size_t asked = 0;
        // Installed after Enter and before the close, and swapped back right after the close
        // event, so only this row's close uses it.
        const vantrel::SaveFailureAsker previous = vantrel::SetSaveFailureAsker([&](const QString& text) {
            EXPECT_TRUE(form().isVisible()) << "told while the window stands";
            told << text;
            // Past the listed answers it answers CloseWithoutSaving. For "try again twice": the
            // first box gets TryAgain and the folder stays (asked is 1 of 2), so the next save
            // fails again. The second box gets TryAgain, asked reaches 2, the folder goes, and the
            // third save succeeds.
            const Choice choice = asked < row.choices.size() ? row.choices[asked] : Choice::CloseWithoutSaving;
            // The way is cleared with the last answer that tries again.
            if (++asked == row.choices.size() && choice != Choice::CloseWithoutSaving)
                EXPECT_TRUE(QDir().rmdir(valuesFile()));
            // In "nothing in the way" the asker is never called, so asked stays 0 and told stays
            // empty.
            return choice;
        });
        // As the window system delivers the close box's request (sending it
        // would mark it as the program's own).
        QCloseEvent closeBox;
        // QSpontaneKeyEvent's helper marks any QEvent as spontaneous. The window then handles it
        // as a close from the window system, not as one the program asked for.
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        // Delivered straight to event(), which returns only after every box has been answered.
        // isAccepted then tells whether the window agreed to close.
        static_cast<QObject&>(form()).event(&closeBox);
        vantrel::SetSaveFailureAsker(previous);
        EXPECT_EQ(closeBox.isAccepted(), row.windowCloses);
        EXPECT_EQ(asked, row.choices.size());
        // One identical message per box, naming the path that is not a file.
        EXPECT_EQ(told, QStringList(qsizetype(row.choices.size()),
                                    QStringLiteral("Your prices were not saved: \"%1\" is not a file. Move what stands "
                                                   "there out of the way, then try again.")
                                        .arg(valuesFile())));
        // A failed save at the close box is told only through the box, never through the error
        // handler.
        EXPECT_TRUE(TakeErrors().isEmpty());
        if (row.saved) {
            EXPECT_EQ(ReadAll(valuesFile()), Bytes({1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            // The file is removed so that a second write at Stop would show up in the next check.
            ASSERT_TRUE(QFile::remove(valuesFile()));
        }
        Stop();
        // In the rows that were not saved a folder stands at the path, which is not a file either.
        EXPECT_FALSE(QFileInfo(valuesFile()).isFile()) << "saved at most once, at the close box";
        // Removes the folder, and whatever a row left in it, before the next row creates it again.
        ASSERT_TRUE(QDir(folder()).removeRecursively());
    }
}

// --- The ladder's events -------------------------------------------------------

TEST_F(MainWindowTest, TenEntriesFillTheRowOldestOnTheLeft)
{
    Start();
    Enter({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
           QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    // The tenth price goes in by the Add button rather than Enter, so both ways meet the same
    // ladder.
    Type(QStringLiteral("10"));
    Add();
    EXPECT_EQ(CellsLeftToRight(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("9"), QStringLiteral("10")}));
    // Prices() is newest first, the reverse of the cells' left-to-right order.
    EXPECT_EQ(form().Prices(), (vantrel::Prices{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("10"));
    EXPECT_EQ(form().StaticText10->text(), QStringLiteral("1"));
    // StaticText10 holds the oldest price and stands leftmost, at x 8; StaticText1 holds the
    // newest.
    EXPECT_EQ(form().StaticText10->x(), 8);
    ASSERT_EQ(form().Series1().size(), 9u);
    // The ninth and last arrow ends at the newest price, 10.
    EXPECT_EQ(form().Series1()[8].EndY, 10);
    EXPECT_EQ(form().JvDotNetEdit1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1) << "a click leaves the focus in the field";
}

// What a screen reader was last told of the entry field's text: the
// notification the field holds.
QString HeardOfTheField(FramedLineEdit* field)
{
    // Asks the field's accessible interface for its children and returns the name of the first
    // visible Notification child. An empty string means no notification is showing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        if (child->role() == QAccessible::Notification && !child->state().invisible)
            return child->text(QAccessible::Name);
    }
    return QString();
}

// The text of the tip under the entry field while it shows.
QString ShownTip()
{
    // The tip is a top-level window of its own, so every top-level widget is scanned for a visible
    // PassingTip. The result is empty when none shows.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<PassingTip*>(window); tip && tip->isVisible())
            return tip->text();
    return QString();
}

// An Add of a text that is no price, from a stored ladder: nothing moves, the
// text stays to be corrected, selected whole, the reason shows under the field
// and a screen reader hears it, and the save writes the stored prices back.
struct RefusedAddCase {
    // name labels the test instance. text is what is typed or pasted. how picks between those two.
    // byEnter picks Enter over the Add button. reason is what follows "Not a price: " for both the
    // screen reader and the tip.
    const char* name;
    QString text;
    enum { Pasted, Typed } how;
    bool byEnter;  // or by the Add button
    QString reason;
};

void PrintTo(const RefusedAddCase& row, std::ostream* out)
{
    *out << row.name;
}

// Pasted rows carry characters the typing filter would drop; typed rows hold only keys it lets
// through. "TypedBeyondTheDoubleRange" is 2 followed by 308 zeros, 2 × 10^308, above the largest
// double of about 1.8 × 10^308.
const RefusedAddCase kRefusedAdds[] = {
    {"EnterOnAnEmptyField", {}, RefusedAddCase::Typed, true, QStringLiteral("the field is empty")},
    {"AddOnAnEmptyField", {}, RefusedAddCase::Typed, false, QStringLiteral("the field is empty")},
    {"PastedThousandsGrouping", QStringLiteral("1,091.0"), RefusedAddCase::Pasted, true,
     QStringLiteral("the text has a comma; leave out thousands separators")},
    {"PastedNonBreakingSpaceInside", QStringLiteral("1\u00A0091.5"), RefusedAddCase::Pasted, false,
     QStringLiteral("the text has a blank or tab inside")},
    {"PastedLetterO", QStringLiteral("1.O9"), RefusedAddCase::Pasted, true,
     QStringLiteral("the text has a letter or sign")},
    {"PastedFullwidthDigits", QStringLiteral("\uFF11.\uFF10\uFF19"), RefusedAddCase::Pasted, true,
     QStringLiteral("the text has a letter or sign")},
    {"PastedTwoPoints", QStringLiteral("1.09.10"), RefusedAddCase::Pasted, false,
     QStringLiteral("the text has more than one point")},
    {"TypedBeyondTheDoubleRange", QStringLiteral("2") + QString(308, u'0'), RefusedAddCase::Typed, true,
     QStringLiteral("the text is too large")},
};

class RefusedAddTest : public MainWindowTest, public testing::WithParamInterface<RefusedAddCase> {};

TEST_P(RefusedAddTest, ChangesNothingSelectsTheTextAndSaysWhy)
{
    const RefusedAddCase& row = GetParam();
    // Written newest first, so 92.12345 is the oldest price and lands in the leftmost cell.
    const vantrel::Prices stored{105, 100.5, 103, 98, 101, 96, 99, 94, 97, 92.12345};
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes(stored)));
    Start();
    // The cells and arrows before the refused Add are the baseline it must leave as they are.
    const QStringList cells = CellsLeftToRight();
    const vantrel::ArrowList arrows = form().Series1();
    FramedLineEdit* field = form().JvDotNetEdit1;
    if (row.how == RefusedAddCase::Pasted) {
        QApplication::clipboard()->setText(row.text);
        // Ctrl+V goes through the field's own key handling, so the paste takes the same path as a
        // user's.
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        Type(row.text);
    }
    const QString inField = field->text();
    // For typed rows the field must hold exactly the row's text, so the refusal comes from the Add
    // and not from the filter.
    if (row.how == RefusedAddCase::Typed)
        ASSERT_EQ(inField, row.text) << "the filter lets every key through";

    // Enter or the Add button, as the row says; both must refuse the same way.
    row.byEnter ? PressEnter() : Add();
    EXPECT_EQ(field->text(), inField);
    // The whole refused text is selected, so the next paste or key replaces it instead of adding
    // to it.
    EXPECT_EQ(field->selectedText(), inField) << "the next paste or key replaces it";
    EXPECT_EQ(CellsLeftToRight(), cells);
    EXPECT_EQ(form().Prices(), stored);
    ASSERT_EQ(form().Series1().size(), arrows.size());
    for (std::size_t i = 0; i < arrows.size(); ++i)
        EXPECT_EQ(form().Series1()[i].EndY, arrows[i].EndY) << "arrow " << i;
    const QString said = QStringLiteral("Not a price: ") + row.reason;
    EXPECT_EQ(HeardOfTheField(field), said);
    EXPECT_EQ(ShownTip(), said);
    Stop();
    // After Stop the file still equals the stored prices: the refused text never reached the
    // ladder.
    EXPECT_EQ(ReadAll(valuesFile()), Bytes(stored));
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedAddTest, testing::ValuesIn(kRefusedAdds),
                         [](const testing::TestParamInfo<RefusedAddCase>& info) {
                             return std::string(info.param.name);
                         });

// The corrected price pasted after a refusal replaces the refused text, the
// tip goes as the field changes, and the Add goes in.
TEST_F(MainWindowTest, APasteAfterARefusalReplacesTheRefusedText)
{
    Start();
    FramedLineEdit* field = form().JvDotNetEdit1;
    // The letter O makes the pasted text no price, so the Enter that follows is refused and the
    // tip shows.
    QApplication::clipboard()->setText(QStringLiteral("1.O91O"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    PressEnter();
    ASSERT_FALSE(ShownTip().isEmpty());
    // Pasted while the refused text is still selected, so it replaces all of it. The paste
    // cleaning drops the trailing no-break space.
    QApplication::clipboard()->setText(QStringLiteral("1.0910\u00A0"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("1.0910"));
    EXPECT_EQ(ShownTip(), QString()) << "the reason goes once the text is mended";
    PressEnter();
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("1.0910"));
    // The cell behind the newest shows "0", the starting ladder's value: the Enter added exactly
    // once.
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("0"));
    EXPECT_EQ(HeardOfTheField(field), QStringLiteral("1.0910"));
}

// A paste as traders make them goes into the field cleaned, once; typed keys
// keep their own filter.
struct CleanedPasteCase {
    const char* name;
    QString pasted;
    QString inField;
};

void PrintTo(const CleanedPasteCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each row pairs the clipboard text with the field's text after Ctrl+V. A lone comma becomes a
// point, and surrounding blanks, tabs and line breaks go. "1,091.0" keeps its comma, and an Add
// then refuses it as in the refused-add table.
const CleanedPasteCase kCleanedPastes[] = {
    {"CommaDecimal", QStringLiteral("1,0910"), QStringLiteral("1.0910")},
    {"NonBreakingSpaceAfter", QStringLiteral("1.0910\u00A0"), QStringLiteral("1.0910")},
    {"TabsAround", QStringLiteral("\t1.0910\t"), QStringLiteral("1.0910")},
    {"SpreadsheetCell", QStringLiteral("1.5\r\n"), QStringLiteral("1.5")},
    {"BlankLinesAround", QStringLiteral("\n1.5\n\n"), QStringLiteral("1.5")},
    {"ThousandsGroupingLeftForTheAdd", QStringLiteral(" 1,091.0 "), QStringLiteral("1,091.0")},
};

class CleanedPasteTest : public MainWindowTest, public testing::WithParamInterface<CleanedPasteCase> {};

TEST_P(CleanedPasteTest, GoesIntoTheField)
{
    Start();
    QApplication::clipboard()->setText(GetParam().pasted);
    QTest::keyClick(form().JvDotNetEdit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form().JvDotNetEdit1->text(), GetParam().inField);
    // The paste only fills the field; the cells keep their starting "0".
    EXPECT_EQ(CellsLeftToRight(), kZeros) << "a line goes into the field, not into the ladder";
}

INSTANTIATE_TEST_SUITE_P(Pastes, CleanedPasteTest, testing::ValuesIn(kCleanedPastes),
                         [](const testing::TestParamInfo<CleanedPasteCase>& info) {
                             return std::string(info.param.name);
                         });

// A column of prices goes in at once, the first line first, as if each had
// been pasted and added; the field keeps what it held. One line that is no
// price keeps the whole column out and is named.
TEST_F(MainWindowTest, AColumnOfPricesGoesInAtOnceOrNotAtAll)
{
    Start();
    FramedLineEdit* field = form().JvDotNetEdit1;
    // "7" typed before the paste; it must survive the column going in.
    Type(QStringLiteral("7"));
    // Ten lines, first line oldest: after the paste the cells read exactly kMixed.
    QApplication::clipboard()->setText(QStringLiteral("92\n97\n94\n99\n96\n101\n98\n103\n100\n105\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellsLeftToRight(), kMixed);
    EXPECT_EQ(form().Prices(), (vantrel::Prices{105, 100, 103, 98, 101, 96, 99, 94, 97, 92}));
    EXPECT_EQ(form().Series1().size(), 9u);
    // A column goes straight to the ladder and leaves the field as it was.
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_EQ(HeardOfTheField(field), QStringLiteral("10 prices added, the newest 105"));

    QApplication::clipboard()->setText(QStringLiteral("1,5\t\r\n1.6\r\n1.7x\r\n1.8\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellsLeftToRight(), kMixed);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // Nothing is selected, because the refused column never entered the field.
    EXPECT_EQ(field->selectedText(), QString());
    const QString said = QStringLiteral("Not a price: line 3 has a letter or sign");
    EXPECT_EQ(HeardOfTheField(field), said);
    EXPECT_EQ(ShownTip(), said);

    QApplication::clipboard()->setText(QStringLiteral("1,5\t\r\n1.6\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Two lines go in and the cells shift left by two: the rightmost three are the previous newest
    // 105, then 1.5 from "1,5\t", then 1.6.
    EXPECT_EQ(CellsLeftToRight().mid(7), (QStringList{kMixed[9], QStringLiteral("1.5"), QStringLiteral("1.6")}));
    // The last line of the column becomes the newest price.
    EXPECT_EQ(form().Prices()[0], 1.6);
}

// A price is heard as it went in; one that parses to zero is a price too.
TEST_F(MainWindowTest, AnAddThatGoesInIsHeardAsItsPrice)
{
    Start();
    Enter({QStringLiteral("4")});
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("4"));
    Type(QStringLiteral("1,5"));
    Add();
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("1.5"));
    // A lone "." is accepted: it parses to zero, and its cell shows the text as typed.
    Enter({QStringLiteral(".")});
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("."));
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("."));
    // Newest first: [0] is the zero from ".", [1] is 1.5 and [2] is 4.
    EXPECT_EQ(form().Prices()[2], 4) << "the parse goes on past a zero";
}

TEST_F(MainWindowTest, ADoubleClickOnAddAddsOnceTheSecondFindsNoPrice)
{
    Start();
    Type(QStringLiteral("3"));
    // As a desktop delivers a double click: the second press comes with a
    // double-click event.
    GradientButton* add = form().JvNavPanelButton3;
    // Press, release, then a second press followed by a double-click event and a release, the
    // order a desktop uses for a double click.
    const QPoint at(20, 10);
    QTest::mousePress(add, Qt::LeftButton, {}, at);
    QTest::mouseRelease(add, Qt::LeftButton, {}, at);
    QTest::mousePress(add, Qt::LeftButton, {}, at);
    QTest::mouseDClick(add, Qt::LeftButton, {}, at);
    QTest::mouseRelease(add, Qt::LeftButton, {}, at);
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("3"));
    // The second cell still shows "0", so only one price went in.
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("0"));
    EXPECT_EQ(form().Prices()[0], 3);
    // The first Add emptied the field, so the second click found no price and says so.
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("Not a price: the field is empty"));
}

TEST_F(MainWindowTest, ClearEmptiesTheCellsButKeepsChartSignalAndShares)
{
    Start();
    Enter(kMixed);
    Calculate();
    const QString signal = ShownSignal();
    const QStringList shares = Shares();
    ASSERT_EQ(form().Series1().size(), 10u);
    Type(QStringLiteral("12"));
    // Clear with "12" waiting in the field, after a Calculate has drawn its prediction.
    Clear();
    EXPECT_EQ(CellsLeftToRight(), QStringList(10, QString()));
    // The ladder becomes empty rather than ten zeros.
    EXPECT_EQ(form().Prices(), vantrel::Prices{});
    // The ten arrows stay, the prediction included, and it keeps its NoTrade colour.
    EXPECT_EQ(form().Series1().size(), 10u);
    EXPECT_EQ(form().Series1()[9].colour, vantrel::SignalColour(vantrel::SignalKind::NoTrade));
    EXPECT_EQ(ShownSignal(), signal);
    EXPECT_EQ(Shares(), shares);
    EXPECT_EQ(form().JvDotNetEdit1->text(), QStringLiteral("12"));
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("Prices cleared"));
}

TEST_F(MainWindowTest, CalculateShowsTheSignalTheSharesAndThePrediction)
{
    Start();
    Enter(kMixed);
    Calculate();
    EXPECT_EQ(ShownSignal(), QStringLiteral("No Trade"));
    EXPECT_EQ(VisibleSignalControls(), 2);
    // The Buy share carries a trailing blank and the Sell share a leading one.
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
    ASSERT_EQ(form().Series1().size(), 10u);
    const vantrel::Arrow& prediction = form().Series1()[9];
    // The prediction starts at the tenth x and the newest price, 105, and ends one x further on.
    EXPECT_EQ(prediction.X, 10);
    EXPECT_EQ(prediction.Y, 105);
    EXPECT_EQ(prediction.EndX, 11);
    EXPECT_NEAR(prediction.EndY, 107.28, 0.01);

    // A second Calculate replaces the first prediction instead of adding another, so the list
    // stays at ten and the shares stay the same.
    Calculate();
    EXPECT_EQ(form().Series1().size(), 10u) << "a second Calculate replaces the prediction";
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
}

TEST_F(MainWindowTest, AddAfterCalculateDropsThePredictionButKeepsTheSignal)
{
    Start();
    Enter(kMixed);
    Calculate();
    Type(QStringLiteral("104"));
    Add();
    // Add drops the prediction arrow and leaves the nine history arrows, while the last signal and
    // shares stay shown.
    EXPECT_EQ(form().Series1().size(), 9u);
    EXPECT_EQ(ShownSignal(), QStringLiteral("No Trade"));
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
}

TEST_F(MainWindowTest, OverflowReachesTheErrorHandlerAndTheProgramStaysUsable)
{
    Start();
    // Prices near the largest double: a difference of two of them no longer fits.
    const QString largest = QStringLiteral("17976931348623157") + QString(292, u'0');
    // largest is 17976931348623157 followed by 292 zeros, that is 1.7976931348623157 × 10^308,
    // written out in full. Five rounds of it and "." fill the ten places, alternating with zeros.
    for (int i = 0; i < 5; ++i)
        Enter({largest, QStringLiteral(".")});
    Calculate();
    EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Floating point overflow.")});
    // A run that failed hides the signal controls instead of showing a partial result.
    EXPECT_EQ(VisibleSignalControls(), 0) << "the signal of a failed run is not shown";
    // The nine history arrows were redrawn before the failure and remain.
    EXPECT_EQ(form().Series1().size(), 9u) << "the history was redrawn before the failure";

    // After Clear and a single price, Calculate succeeds again, shown by the tenth arrow and a
    // visible signal.
    Clear();
    Enter({QStringLiteral("2")});
    Calculate();
    EXPECT_EQ(form().Series1().size(), 10u);
    EXPECT_FALSE(ShownSignal().isEmpty());
}

// The prediction is the last step that can overflow: a steady rise up to the
// largest double would be continued beyond it. The signal and the shares of
// that run are shown; the prediction arrow is not added.
TEST_F(MainWindowTest, OverflowOfThePredictionKeepsTheNewSignalAndAddsNoArrow)
{
    Start();
    QStringList risingToTheLargest;
    // The price at step s is max × (0.5 + s/18). Step 0 gives half the largest double; step 9
    // gives 0.5 + 9/18 = 1, the largest itself. 17 significant digits in 'g' form parse back to
    // the exact double.
    for (int step = 0; step < vantrel::kLadderSize; ++step)
        risingToTheLargest << QString::number(std::numeric_limits<double>::max() * (0.5 + step / 18.0), 'g', 17);
    for (const QString& price : risingToTheLargest) {
        // Sets the text directly and adds, instead of typing each 17-digit number key by key.
        form().JvDotNetEdit1->setText(price);
        Add();
    }
    ASSERT_EQ(form().Prices()[0], std::numeric_limits<double>::max());
    Calculate();
    EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Floating point overflow.")});
    EXPECT_EQ(ShownSignal(), QStringLiteral("Buy"));
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("100.00 % "), QStringLiteral(" 0.00 %")}));
    // Nine arrows: the prediction arrow was not added.
    EXPECT_EQ(form().Series1().size(), 9u);
}

// --- Input waiting when Calculate lets the events run -------------------------------

void PostClick(QWidget* widget)
{
    // Both events are posted, not sent. They wait in the queue until events are processed, here
    // inside the Calculate under test. The release reports NoButton as the buttons still held.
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
    // newestCell and field are the texts afterwards. arrows is the list's length. predictionFrom
    // is the y where the outer run's arrow starts. windowShown is whether the window is still
    // visible.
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

// Add and Enter put 50 in before the outer run predicts, so its arrow starts from 50 and the field
// empties. Clear leaves the newest cell empty and the prediction starts from 0. The comma key
// reaches the field as a point, giving "50.", and adds nothing. CloseRequest hides the window
// while the run still completes.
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
    // A Help window set as the information window, so the posted Help click has one to show.
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, &help);
    Enter(kMixed);
    Type(QStringLiteral("50"));
    // The ladder before any queued input runs; the signal is checked against it below.
    const vantrel::Prices before = form().Prices();

    // Posts a key's press and release to the field, so they wait in the queue like the clicks.
    const auto postKey = [&](Qt::Key key, const QString& text) {
        QCoreApplication::postEvent(form().JvDotNetEdit1, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(form().JvDotNetEdit1, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    };
    // Closes the Help window by its Ok button from inside its own modal loop.
    struct OkOnShow : QObject {
        TfmHelp* help = nullptr;
        bool shownModally = false;
        // On Show it schedules, with a zero-delay timer, a click on Ok. The timer fires inside the
        // Help window's modal loop, where it also checks that Help is the active modal widget.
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
    // The close request goes to the window's QWindow handle, the way a window system's request
    // arrives, not to the widget.
    case QueuedInput::CloseRequest: QCoreApplication::postEvent(form().windowHandle(), new QCloseEvent); break;
    }
    // The queued input runs part way through this Calculate, and the outer run then completes.
    Calculate();

    EXPECT_EQ(form().StaticText1->text(), row.newestCell);
    EXPECT_EQ(form().JvDotNetEdit1->text(), row.field);
    EXPECT_EQ(form().isVisible(), row.windowShown);
    EXPECT_EQ(okOnShow.shownModally, row.input == QueuedInput::Help);
    // In every row the Help window is closed afterwards.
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
    // Copies every arrow but the last, the outer prediction, giving the range the outer run
    // predicted over.
    for (std::size_t i = 0; i + 1 < arrows.size(); ++i)
        beforeOuter.AppendArrow(arrows[i].X, arrows[i].Y, arrows[i].EndX, arrows[i].EndY, {}, arrows[i].colour);
    // The sell share is computed from the ladder as it stood before the input, not from what the
    // input left.
    const double sellShare = vantrel::ComputeSignal(vantrel::ComputeAverages(before)).SellShare;
    // The outer arrow's end must equal PredictedPrice over that range's maximum and minimum, with
    // that sell share, from the arrow's start.
    EXPECT_EQ(outer.EndY,
              vantrel::PredictedPrice(beforeOuter.MaxY(), beforeOuter.MinY(), sellShare, row.predictionFrom));
    // With a second Calculate, arrows[9] is the nested run's prediction and the outer one sits at
    // index 10.
    if (row.input == QueuedInput::SecondCalculate) {
        EXPECT_NEAR(arrows[9].EndY, 107.28, 0.01) << "the nested run's own prediction";
        EXPECT_LT(arrows[9].EndY, outer.EndY) << "the outer run's range includes it, so it points further";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, NestedInCalculateTest, testing::ValuesIn(kNestedCases),
                         [](const testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

// --- The entry field ---------------------------------------------------------------

struct FilterCase {
    const char* name;
    QString text;  // in the field before the key
    // -1 leaves the caret where setText puts it, at the end.
    int cursor;    // where the caret stands, -1 for the end
    bool selectAll;
    QString keys;      // typed one by one
    QString expected;  // the field's text afterwards
};

void PrintTo(const FilterCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each key is judged by the text with the key added at the end, not at the caret. For "15" with
// the caret after the 1, "15." parses, so the point goes in at the caret and gives "1.5". For
// ".5", ".5." does not parse. With all selected, "." fails as "1.5." while "7" passes as "1.57"
// and replaces the selection. Backspace goes through unjudged.
const FilterCase kFilterCases[] = {
    {"DigitsAndCommaOnEmpty", {}, -1, false, QStringLiteral("1,2345"), QStringLiteral("1.2345")},
    {"SecondSeparatorDropped", {}, -1, false, QStringLiteral("1.5.,"), QStringLiteral("1.5")},
    {"LeadingPoint", {}, -1, false, QStringLiteral(".5"), QStringLiteral(".5")},
    {"TrailingPointStays", {}, -1, false, QStringLiteral("5."), QStringLiteral("5.")},
    {"CommaOnEmpty", {}, -1, false, QStringLiteral(","), QStringLiteral(".")},
    {"SignsExponentsAndBlanksDropped", {}, -1, false, QStringLiteral("-+eE 1x-e"), QStringLiteral("1")},
    {"PointInTheMiddleTestedAtTheEnd", QStringLiteral("15"), 1, false, QStringLiteral("."), QStringLiteral("1.5")},
    {"PointBeforeAPointTestedAtTheEnd", QStringLiteral(".5"), 0, false, QStringLiteral("."), QStringLiteral(".5")},
    {"SelectionReplacedOnlyIfTheAppendedTextParses", QStringLiteral("1.5"), -1, true, QStringLiteral("."),
     QStringLiteral("1.5")},
    {"SelectionReplacedByADigit", QStringLiteral("1.5"), -1, true, QStringLiteral("7"), QStringLiteral("7")},
    {"PastedTextBlocksTypedDigits", QStringLiteral("abc"), -1, false, QStringLiteral("5"), QStringLiteral("abc")},
    {"BackspacePassesUntested", QStringLiteral("abc"), -1, false, QStringLiteral("\b\b"), QStringLiteral("a")},
    {"NoLengthLimit", {}, -1, false, QString(400, u'9'), QString(400, u'9')},
};

class EntryFilterTest : public MainWindowTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(EntryFilterTest, TypedCharacters)
{
    Start();
    const FilterCase& row = GetParam();
    // QLineEdit::setText leaves the caret at the end of the new text.
    form().JvDotNetEdit1->setText(row.text);
    if (row.cursor >= 0)
        form().JvDotNetEdit1->setCursorPosition(row.cursor);
    if (row.selectAll)
        form().JvDotNetEdit1->selectAll();
    // One key at a time, so each key meets the filter on its own; '\b' is sent as the Backspace
    // key.
    for (const QChar key : row.keys) {
        if (key == u'\b')
            QTest::keyClick(form().JvDotNetEdit1, Qt::Key_Backspace);
        else
            QTest::keyClicks(form().JvDotNetEdit1, QString(key));
    }
    EXPECT_EQ(form().JvDotNetEdit1->text(), row.expected);
    // No key but Enter adds, so the cells keep their starting "0".
    EXPECT_EQ(CellsLeftToRight(), kZeros) << "no key but Enter adds";
}

INSTANTIATE_TEST_SUITE_P(Keys, EntryFilterTest, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheFieldsEditingKeysKeepWorking)
{
    Start();
    FramedLineEdit* field = form().JvDotNetEdit1;
    // Tracing the keys: "1234"; two Lefts put the caret between 2 and 3, and Delete removes the 3,
    // giving "124". Home and 9 give "9124"; End and Backspace give "912".
    Type(QStringLiteral("1234"));
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("124"));
    QTest::keyClick(field, Qt::Key_Home);
    Type(QStringLiteral("9"));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("912"));
    // Ctrl+Z undoes the Backspace ("9124"), Ctrl+A selects everything, and Ctrl+X cuts it, leaving
    // the field empty.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("9124"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("9124"));
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    // Pasted text is not filtered, and shown as plain text; being no price,
    // it stays in the field at Enter.
    QApplication::clipboard()->setText(QStringLiteral("<b>1</b>"));
    // The pasted markup is kept as characters; the typing filter does not run on a paste.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("<b>1</b>"));
    // Tab does not move the focus out of the field.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Tab leaves the focus in the field";
    // Counts returnPressed, to show that Enter reached the field even though nothing was added.
    QSignalSpy enterReachedTheField(field, &QLineEdit::returnPressed);
    PressEnter();
    EXPECT_EQ(enterReachedTheField.count(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("<b>1</b>"));
    EXPECT_EQ(CellsLeftToRight(), kZeros);
    // Cells show plain text, so pasted markup is never rendered.
    EXPECT_EQ(form().StaticText1->textFormat(), Qt::PlainText);
    // A copied spreadsheet cell's line break is left out of the paste.
    field->clear();
    QApplication::clipboard()->setText(QStringLiteral("1.5\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    PressEnter();
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("1.5"));
    // Only one price went in: the cell behind shows the starting "0".
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("0")) << "Enter adds exactly once";
    EXPECT_EQ(form().Prices()[0], 1.5);
}

TEST_F(MainWindowTest, NumbersIgnoreTheDesktopsRegionalSettings)
{
    // The default Qt locale and the C locale are saved and set back at the end.
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // de_DE.UTF-8 may not be installed. setlocale then returns null and the test runs with only
    // Qt's default locale German.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes({1.25, 1000.5, 0, 0, 0, 0, 0, 0, 0, 0})));
    Start();
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("1.25"));
    // 1000.5 shows with a point and no grouping, despite the German locales.
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("1000.5"));
    // The filter turns the typed comma into a point, so the text parses to 2.5.
    Enter({QStringLiteral("2,5")});
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("2.5"));
    EXPECT_EQ(form().Prices()[0], 2.5);
    Enter(kMixed);
    Calculate();
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
    // Set back in reverse order of setting.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previousLocale);
    if (!german)
        std::cout << "[ note ] no German C locale installed; only Qt's default locale was German\n";
}

// --- Other events --------------------------------------------------------------------

TEST_F(MainWindowTest, TheFooterLinkOpensTheProductSite)
{
    Start();
    // A click inside Label1. opened_ lists the addresses the window asked to open: exactly one,
    // the product site.
    QTest::mouseClick(form().Label1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened_, QList<QUrl>{QUrl(QString::fromLatin1(vantrel::links::kProductSite))});
    EXPECT_EQ(form().Label1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, HelpShowsTheHelpWindowModally)
{
    Start();
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, &help);
    QWidget* seenModal = nullptr;
    QPoint offCentre;
    QTimer closer;
    closer.setSingleShot(true);
    // A zero-delay timer fires inside the modal loop that Click starts. It records the active
    // modal widget and the offset between the two windows' centres, then closes the modal so Click
    // returns.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        seenModal = QApplication::activeModalWidget();
        offCentre = help.frameGeometry().center() - form().frameGeometry().center();
        if (seenModal)
            seenModal->close();
    });
    closer.start(0);
    Click(form().JvNavPanelButton2);
    EXPECT_EQ(seenModal, &help);
    // At most one pixel off, which leaves room for rounding when centring.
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
    // The About factory returns null. The Help factory counts its calls and makes the window on
    // the first one, reusing it afterwards.
    form().setInformationWindows([]() -> TfmAbout* { return nullptr; },
                                 [&] {
                                     ++asked;
                                     if (!help)
                                         help = std::make_unique<TfmHelp>(&form());
                                     return help.get();
                                 });
    // Events run, yet nothing asks for Help before the button is clicked.
    QApplication::processEvents();
    EXPECT_EQ(asked, 0);
    QWidget* seenModal = nullptr;
    QTimer::singleShot(0, &form(), [&] {
        seenModal = QApplication::activeModalWidget();
        if (seenModal)
            seenModal->close();
    });
    Click(form().JvNavPanelButton2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seenModal, help.get());
}

// A modal window takes the input, and with it the hot look of the button
// under the pointer; when it closes, the buttons look from where the pointer
// is then.
enum class ModalWindow { Help, ErrorBox };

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
    form().setInformationWindows(nullptr, &help);
    // The Help case hovers the Help button itself; the error box case hovers Calculate.
    GradientButton* button = c.modal == ModalWindow::Help ? form().JvNavPanelButton2 : form().JvNavPanelButton4;
    // Moving the mouse onto the button makes it Hot first, the state a modal window must take
    // away.
    QTest::mouseMove(button, QPoint(20, 10));
    ASSERT_EQ(button->look(), GradientButton::Look::Hot);

    std::optional<GradientButton::Look> whileModal;
    // Runs inside the modal loop. It returns early when no modal is active, leaving whileModal
    // empty so the assertion after fails.
    QTimer::singleShot(0, &form(), [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        whileModal = button->look();
        // Moves the pointer onto the modal window, away from the button, before closing it.
        if (c.pointerMovesMeanwhile)
            QCursor::setPos(modal->mapToGlobal(QPoint(5, 5)));
        modal->close();
    });
    if (c.modal == ModalWindow::Help) {
        Click(button);
    } else {
        // Swaps in an empty error reporter for the throw, and puts back the one it returns
        // afterwards.
        const vantrel::ErrorReporter recorder = vantrel::SetErrorReporter({});
        // The exception thrown inside RunGuarded brings up the modal window that the timer
        // inspects and closes.
        vantrel::RunGuarded(&form(), [] { throw std::runtime_error("Stopped"); });
        vantrel::SetErrorReporter(recorder);
    }
    ASSERT_TRUE(whileModal.has_value()) << "no modal window";
    EXPECT_EQ(*whileModal, GradientButton::Look::Normal);
    // After closing, the look follows where the pointer is then: Hot if it stayed on the button,
    // Normal if it moved away.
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
    // Builds the window directly rather than through Start, so the information windows exist and
    // are set before its first show.
    form_ = std::make_unique<TForm1>(testing_support::KeeperFor(executable()));
    TfmAbout about(form_.get());
    TfmHelp help(form_.get());
    form().setInformationWindows(&about, &help);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QApplication::processEvents();
    // All three pictures are still null: showing the main window read none of them.
    for (const LinkLabel* picture : {about.Image1, about.Image2, help.Image2})
        EXPECT_TRUE(picture->pixmap().isNull()) << picture->objectName().toStdString();
}

// --- Dark and high-contrast desktops -------------------------------------------------------

// A desktop's palette, one colour per role in QPalette's order of roles, as a
// desktop theme hands it to every program.
QPalette DesktopPalette(std::initializer_list<QRgb> colours)
{
    // Assigns colours to roles in order, starting at role 0, for every colour group.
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
    // Saves the flash time and the palette before changing them. TearDown restores the palette and
    // the flash time, then runs the base teardown.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The text cursor shows steadily instead of blinking, so that two
        // pictures of the entry field can be compared.
        flashTime_ = QApplication::cursorFlashTime();
        // A flash time of 0 keeps the caret from blinking between grabs.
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
        // The pointer is placed at (300, 250) on the main window, both as the cursor position and
        // as a mouse move, so no button looks hot.
        QCursor::setPos(form().mapToGlobal(QPoint(300, 250)));
        QTest::mouseMove(&form(), QPoint(300, 250));
        TfmHelp help(&form());
        TfmAbout about(&form());
        // Indices 0, 1 and 2 are the main, Help and About windows under the palette in force at
        // the start.
        std::vector<QImage> pictures{form().grab().toImage(), help.grab().toImage(), about.grab().toImage()};
        // A desktop may change its theme while the program runs.
        QApplication::setPalette(GetParam().palette);
        // Indices 3 and 4 are the main and Help windows again after the palette changes mid-run.
        pictures.push_back(form().grab().toImage());
        pictures.push_back(help.grab().toImage());
        // The Help and About windows end with this function; the images are copies.
        Stop();
        return pictures;
    }

    int flashTime_ = 0;
    QPalette desktopPalette_;
};

TEST_P(DesktopThemeTest, EveryWindowShowsTheSamePixelsAsOnTheDefaultDesktop)
{
    // First run: the default palette at start, the theme applied part way through.
    const std::vector<QImage> plain = Pictures();
    // The default palette is back before the second run, which sets the theme itself.
    QApplication::setPalette(desktopPalette_);
    ASSERT_EQ(plain[3], plain[0]) << "the main window changed when the desktop changed its theme";
    ASSERT_EQ(plain[4], plain[1]) << "the Help window changed when the desktop changed its theme";

    // The windows are made on a desktop that has the theme from the start.
    QApplication::setPalette(GetParam().palette);
    // Second run: the theme in force from the start. Its last two pictures go unused.
    const std::vector<QImage> themed = Pictures();
    const char* const names[] = {"main window", "Help window", "About window"};
    // Each of the three windows must match its picture from the default desktop pixel for pixel.
    for (int window = 0; window < 3; ++window)
        EXPECT_EQ(themed[std::size_t(window)], plain[std::size_t(window)]) << names[window];

    // The theme does reach what is the toolkit's: its own windows follow it.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), GetParam().palette.color(QPalette::Window));
}

INSTANTIATE_TEST_SUITE_P(Themes, DesktopThemeTest, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

// --- What screen readers see -------------------------------------------------------------

TEST_F(MainWindowTest, ScreenReadersSeeEveryControlsRoleAndText)
{
    Start();
    Enter(kMixed);
    Calculate();
    // Helpers reading an object's accessible role and name.
    const auto role = [](QObject* object) { return QAccessible::queryAccessibleInterface(object)->role(); };
    const auto name = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    EXPECT_EQ(role(form().JvNavPanelButton4), QAccessible::Button);
    EXPECT_EQ(name(form().JvNavPanelButton4), QStringLiteral("Calculate"));
    EXPECT_EQ(name(form().JvNavPanelButton2), QStringLiteral("Help"));
    EXPECT_EQ(role(form().JvDotNetEdit1), QAccessible::EditableText);
    EXPECT_EQ(role(form().StaticText1), QAccessible::StaticText);
    EXPECT_EQ(name(form().StaticText1), QStringLiteral("105"));
    EXPECT_EQ(name(form().Label5), QStringLiteral("67.57 % "));
    EXPECT_EQ(name(form().Label3), QStringLiteral("No Trade"));
    EXPECT_EQ(name(form().Label1), form().Label1->text());
    EXPECT_FALSE(name(form().Chart1).isEmpty());
    // The chart's description follows the arrows: the ten prices, then the prediction.
    const QString description = QAccessible::queryAccessibleInterface(form().Chart1)->text(QAccessible::Description);
    // The chart's description is exactly what ChartView::describe makes of the arrow list.
    EXPECT_EQ(description, ChartView::describe(form().Series1()));
    // The ten prices, oldest first, then the prediction's end.
    EXPECT_TRUE(description.contains(QStringLiteral("92, 97, 94, 99, 96, 101, 98, 103, 100, 105")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("107.28"))) << description.toStdString();

    // The window is a frame; the signal appears as a notification that
    // carries the shares, which are one line of text.
    EXPECT_EQ(role(&form()), QAccessible::Window);
    // The signal is exposed as a notification whose description carries the shares.
    EXPECT_EQ(role(form().Label3), QAccessible::Notification);
    // The panel's name joins both shares on one line.
    EXPECT_EQ(name(form().Panel1), QStringLiteral("Buy / Sell : 67.57 % / 32.43 %"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form().Label3)->text(QAccessible::Description),
              name(form().Panel1));
    // The panel exposes no children, so the share labels are not read a second time.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form().Panel1)->childCount(), 0);
    // An empty cell is called so.
    Clear();
    // After Clear the newest cell's accessible name reads "empty" rather than nothing.
    EXPECT_EQ(name(form().StaticText1), QStringLiteral("empty"));
}

// The captions' leading blanks place the words on the buttons; screen readers
// get the words alone, from every button of every window.
TEST_F(MainWindowTest, ScreenReadersGetEveryButtonsCaptionWithoutItsBlanks)
{
    // The Help and About windows are made without a parent, before Start.
    TfmAbout about;
    TfmHelp help;
    Start();
    const auto names = [](const QWidget& window) {
        QStringList names;
        // Every GradientButton, hidden ones included, must report the Button role.
        for (GradientButton* button : window.findChildren<GradientButton*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            EXPECT_EQ(accessible->role(), QAccessible::Button);
            names << accessible->text(QAccessible::Name);
        }
        // Sorted so the comparison does not depend on the order of the children.
        names.sort();
        return names;
    };
    // Five names, About among them, even though its button is hidden.
    EXPECT_EQ(names(form()), (QStringList{QStringLiteral("About"), QStringLiteral("Add"), QStringLiteral("Calculate"),
                                          QStringLiteral("Clear"), QStringLiteral("Help")}));
    EXPECT_EQ(names(help), QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(names(about), QStringList{QStringLiteral("Ok")});
}

}  // namespace

// --- The chart in the window, the keyboard focus and the hidden About button ----------

namespace {

QImage GrabChart(TForm1& form)
{
    // Converted to RGB32 so every pixel check reads colours in one format, whatever format the
    // grab returns.
    return form.Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Red, green and blue only; alpha plays no part in the comparison.
QString ColourName(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Compares the colour names as strings, so a failure prints both colours as triples together with
// the position.
#define EXPECT_CHART_PIXEL(image, x, y, colour)                                                     \
    EXPECT_EQ(ColourName((image).pixelColor(x, y)).toStdString(), ColourName(colour).toStdString()) \
        << "at (" << (x) << ", " << (y) << ")"

const QColor kChartWhite(255, 255, 255);
const QColor kChartSilver(192, 192, 192);
const QColor kChartGray(128, 128, 128);
const QColor kChartLime(0, 255, 0);

// The chart rectangle of the 699 x 409 chart; nothing may be drawn beyond it.
bool OutsideTheBox(int x, int y)
{
    // Inclusive bounds: columns 34 to 665 and rows 20 to 389 are inside.
    return x < 34 || x > 665 || y < 20 || y > 389;
}

// Press, a move halfway, a move to the end and a release, so the chart sees a drag rather than a
// jump.
void DragOnChart(ChartView* chart, QPoint from, QPoint to)
{
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, (from + to) / 2);
    QTest::mouseMove(chart, to);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

}  // namespace

TEST_F(MainWindowTest, AValuesFileWithNanAndInfinityDrawsTheFiniteArrowsSilverInsideTheBox)
{
    // Reuses the NaN row of LoadCases, found by its name.
    const std::vector<LoadCase> cases = LoadCases();
    const LoadCase* damaged = nullptr;
    for (const LoadCase& row : cases)
        if (std::string(row.name) == "NanAndInfinityPayloads")
            damaged = &row;
    ASSERT_NE(damaged, nullptr);
    ASSERT_TRUE(WriteAll(valuesFile(), damaged->bytes));
    Start();
    ASSERT_EQ(form().Series1().size(), 9u);
    const QImage chart = GrabChart(form());

    // Every pixel outside the chart rectangle must be white.
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            if (OutsideTheBox(x, y))
                ASSERT_EQ(chart.pixel(x, y), qRgb(255, 255, 255)) << "at (" << x << ", " << y << ")";

    // Oldest first the prices are 0, 0, 0, 0, 0, 1 and then NaN, -INF, INF,
    // NaN: five finite arrows over x = 1 to 6 (columns 34, 103, 172, 241,
    // 310, 380) and y = 0 to 1 (rows 389 and 29), moved four right and up.
    // Four run along the bottom row, one climbs to the top.
    for (const int x : {66, 135, 204, 273})
        EXPECT_CHART_PIXEL(chart, x, 385, kChartSilver);
    // The climbing arrow runs from (310, 389) to (380, 29), with its middle at (345, 209); moved
    // four right and up, that is (349, 205).
    EXPECT_CHART_PIXEL(chart, 349, 205, kChartSilver);
    // The arrows that meet a price which is not finite are left out.
    int arrowPixelsRight = 0;
    // Inside the rectangle and right of column 400 no pixel may have an arrow colour.
    for (int y = 21; y < 389; ++y)
        for (int x = 400; x < 665; ++x) {
            const QColor seen = chart.pixelColor(x, y);
            arrowPixelsRight += seen == kChartSilver || seen == kChartGray || seen == kChartLime;
        }
    EXPECT_EQ(arrowPixelsRight, 0);
}

TEST_F(MainWindowTest, AZoomOnTheChartHoldsThroughAddAndCalculateUntilDraggedBack)
{
    Start();
    Enter(kMixed);
    ChartView* chart = form().Chart1;
    const QImage following = GrabChart(form());

    // Dragging from (200, 150) to (400, 300) zooms the chart to that rectangle.
    DragOnChart(chart, {200, 150}, {400, 300});
    ASSERT_FALSE(chart->zoom().followsData());
    // The values under the dragged rectangle of the data's ranges, x 1 to 10
    // over columns 34 to 656 and y 92 to 105 over rows 389 to 29, each to
    // within one pixel's worth.
    const vantrel::ChartRanges zoomed = chart->zoom().shown(vantrel::FiniteRanges(form().Series1()));
    // For example, minX = 1 + 166 × 9/622 ≈ 3.40 and maxX ≈ 6.30. minY comes from the lower edge
    // at row 300, 92 + 89 × 13/360 ≈ 95.21, and maxY from row 150, ≈ 100.63.
    EXPECT_NEAR(zoomed.minX, 1 + (200 - 34) * 9.0 / 622, 9.0 / 622);
    EXPECT_NEAR(zoomed.maxX, 1 + (400 - 34) * 9.0 / 622, 9.0 / 622);
    EXPECT_NEAR(zoomed.minY, 92 + (389 - 300) * 13.0 / 360, 13.0 / 360);
    EXPECT_NEAR(zoomed.maxY, 92 + (389 - 150) * 13.0 / 360, 13.0 / 360);
    EXPECT_NE(GrabChart(form()), following);

    Type(QStringLiteral("130"));
    Add();
    // 130 lies above the zoomed range, yet the shown ranges stay the same.
    ASSERT_EQ(form().Prices()[0], 130);
    EXPECT_FALSE(chart->zoom().followsData());
    EXPECT_EQ(chart->zoom().shown(vantrel::FiniteRanges(form().Series1())), zoomed);
    Calculate();
    ASSERT_EQ(form().Series1().size(), 10u);
    EXPECT_FALSE(chart->zoom().followsData());
    EXPECT_EQ(chart->zoom().shown(vantrel::FiniteRanges(form().Series1())), zoomed);

    // Dragging back from the lower right to the upper left returns the chart to following the
    // data.
    DragOnChart(chart, {400, 300}, {200, 150});
    EXPECT_TRUE(chart->zoom().followsData());
    // Drawn as a chart that never zoomed draws the same arrows.
    ChartView fresh;
    // A new ChartView given the same arrows and the same size; its picture must match pixel for
    // pixel.
    fresh.series() = form().Series1();
    fresh.resize(chart->size());
    EXPECT_EQ(GrabChart(form()), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindowTest, TenEqualPricesGiveAPredictionThatContinuesTheMiddleRow)
{
    Start();
    // Ten equal prices of 1.25; Calculate must give Buy.
    Enter(QStringList(10, QStringLiteral("1.25")));
    Calculate();
    ASSERT_EQ(ShownSignal(), QStringLiteral("Buy"));
    ASSERT_EQ(form().Series1().size(), 10u);
    const QImage chart = GrabChart(form());
    // x runs 1 to 11 now: the prediction from column 594 to 656, the ninth
    // history arrow from 532 to 594, all on row 209, drawn four right and up.
    EXPECT_CHART_PIXEL(chart, 623, 205, kChartLime);
    // Row 209 is the middle of rows 29 to 389, and the drawing moves it four up to 205. The
    // prediction is lime, the history arrow at column 565 silver, and column 661 white.
    EXPECT_CHART_PIXEL(chart, 655, 205, kChartLime);
    EXPECT_CHART_PIXEL(chart, 660, 205, kChartGray);
    EXPECT_CHART_PIXEL(chart, 661, 205, kChartWhite);
    EXPECT_CHART_PIXEL(chart, 565, 205, kChartSilver);
    // Along row 205 no white pixel breaks the line from column 38 to 660.
    for (int x = 38; x <= 660; ++x)
        ASSERT_NE(chart.pixelColor(x, 205), kChartWhite) << "the line breaks at column " << x;
}

TEST_F(MainWindowTest, CalculatePaintsTheRedrawnHistoryBeforeThePrediction)
{
    Start();
    Enter(kMixed);
    Calculate();
    // Flushes the paints still pending from the first Calculate, so the recorder sees only the
    // second one's.
    QApplication::processEvents();

    // The number of arrows at each paint of the chart, split by whether the
    // paint fell inside the second Calculate. The first one left ten arrows:
    // the second drops the prediction, redraws the nine and adds a new one.
    struct PaintRecorder : QObject {
        // Points at the live arrow list, read at each paint.
        const vantrel::ArrowList* arrows = nullptr;
        bool calculating = false;
        std::vector<std::size_t> during, after;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                (calculating ? during : after).push_back(arrows->size());
            return false;
        }
    } recorder;
    recorder.arrows = &form().Series1();
    // Records the paints of Chart1 only.
    form().Chart1->installEventFilter(&recorder);
    // pressed() comes before the click; clicked(), connected after the
    // window's own handler, comes after Calculate has run.
    QObject::connect(form().JvNavPanelButton4, &QAbstractButton::pressed, &recorder,
                     [&recorder] { recorder.calculating = true; });
    // pressed sets the flag; clicked, connected after the window's own handler, clears it once
    // Calculate has run.
    QObject::connect(form().JvNavPanelButton4, &QAbstractButton::clicked, &recorder,
                     [&recorder] { recorder.calculating = false; });
    Calculate();
    QApplication::processEvents();
    form().Chart1->removeEventFilter(&recorder);

    // Exactly one paint inside the second Calculate, showing the nine history arrows.
    EXPECT_EQ(recorder.during, std::vector<std::size_t>{9u}) << "the nine history arrows, painted inside Calculate";
    EXPECT_EQ(recorder.after, std::vector<std::size_t>{10u}) << "the prediction, painted once Calculate is done";
}

enum class FocusAction { ClickCalculate, ClickClear, OpenAndCloseHelp, RightPressOnAButton, ClickTheFooterLink };

struct FocusCase {
    const char* name;
    FocusAction action;
};

void PrintTo(const FocusCase& row, std::ostream* out)
{
    *out << row.name;
}

const FocusCase kFocusCases[] = {
    {"ClickCalculate", FocusAction::ClickCalculate},         {"ClickClear", FocusAction::ClickClear},
    {"OpenAndCloseHelp", FocusAction::OpenAndCloseHelp},     {"RightPressOnAButton", FocusAction::RightPressOnAButton},
    {"ClickTheFooterLink", FocusAction::ClickTheFooterLink},
};

class MainWindowFocusTest : public MainWindowTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(MainWindowFocusTest, TheEntryFieldKeepsTheKeyboardFocus)
{
    Start();
    TfmHelp help(&form());
    form().setInformationWindows(nullptr, &help);
    Enter(kMixed);
    // "12" waits in the field; after each action a typed 7 must append to it, giving "127".
    Type(QStringLiteral("12"));

    switch (GetParam().action) {
    case FocusAction::ClickCalculate:
        Calculate();
        ASSERT_FALSE(ShownSignal().isEmpty());
        break;
    case FocusAction::ClickClear:
        Clear();
        ASSERT_EQ(form().StaticText1->text(), QString());
        break;
    case FocusAction::OpenAndCloseHelp: {
        bool shown = false;
        // Runs inside the Help window's modal loop, checks it is the active modal widget, then
        // clicks its Ok.
        QTimer::singleShot(0, &help, [&] {
            shown = QApplication::activeModalWidget() == &help;
            QTest::mouseClick(help.JvNavPanelButton4, Qt::LeftButton);
        });
        Click(form().JvNavPanelButton2);
        ASSERT_TRUE(shown);
        ASSERT_FALSE(help.isVisible());
        // The window keeps the field as its focus control while the dialog
        // is active, and the closed dialog gives the activation back.
        EXPECT_EQ(form().focusWidget(), form().JvDotNetEdit1);
        // Waits until the main window is active again after the dialog closes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form(); }));
        break;
    }
    case FocusAction::RightPressOnAButton:
        // A right press and release on the Add button.
        QTest::mousePress(form().JvNavPanelButton3, Qt::RightButton, {}, QPoint(20, 10));
        QTest::mouseRelease(form().JvNavPanelButton3, Qt::RightButton, {}, QPoint(20, 10));
        ASSERT_EQ(form().StaticText1->text(), QStringLiteral("105")) << "a right press adds nothing";
        break;
    case FocusAction::ClickTheFooterLink:
        QTest::mouseClick(form().Label1, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(opened_.size(), 1);
        break;
    }

    // After every action the field holds the keyboard focus.
    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1);
    // A key typed into the window, not aimed at any control, lands in the field.
    QTest::keyClick(form().windowHandle(), Qt::Key_7);
    // The key went to the window handle, not to a control, and still reached the field.
    EXPECT_EQ(form().JvDotNetEdit1->text(), QStringLiteral("127"));
}

INSTANTIATE_TEST_SUITE_P(Actions, MainWindowFocusTest, testing::ValuesIn(kFocusCases),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheAboutButtonMadeVisibleShowsTheAboutWindowModallyCentredAndOnTop)
{
    Start();
    TfmAbout about(&form());
    TfmHelp help(&form());
    form().setInformationWindows(&about, &help);
    // Shows the About button, which the window keeps hidden.
    form().JvNavPanelButton1->show();

    struct Seen {
        QWidget* modal = nullptr;
        QPoint offCentre;
        bool onTop = false;
        bool mainTookAClick = false;
    } seen;
    // Runs inside the About window's modal loop. It records the modal, the centre offset and the
    // stay-on-top flag, tries a click on Calculate, then clicks Ok.
    QTimer::singleShot(0, &about, [&] {
        seen.modal = QApplication::activeModalWidget();
        seen.offCentre = about.frameGeometry().center() - form().frameGeometry().center();
        seen.onTop = about.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // A click on Calculate, through the window system, meanwhile does nothing.
        const QPoint onCalculate = form().JvNavPanelButton4->geometry().center();
        // Clicked through the window handle at the centre of Calculate. An empty signal after
        // processing events shows the click did not reach the button.
        QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, onCalculate);
        QCoreApplication::processEvents();
        seen.mainTookAClick = !ShownSignal().isEmpty();
        QTest::mouseClick(about.JvNavPanelButton4, Qt::LeftButton);
    });
    Click(form().JvNavPanelButton1);

    EXPECT_EQ(seen.modal, &about);
    EXPECT_LE(seen.offCentre.manhattanLength(), 1) << seen.offCentre.x() << ", " << seen.offCentre.y();
    EXPECT_TRUE(seen.onTop);
    EXPECT_FALSE(seen.mainTookAClick);
    EXPECT_FALSE(about.isVisible());
    // Ok closes the dialog with result 1.
    EXPECT_EQ(about.result(), 1) << "Ok closes with result 1";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // No address was opened while the About window was shown.
    EXPECT_TRUE(opened_.isEmpty());
}
