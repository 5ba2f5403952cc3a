// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the ladder's events: Add, Clear, Calculate and
// what each leaves.

#include <gtest/gtest.h>

#include <limits>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>

#include "FileRights.h"
#include "Keepers.h"
#include "MainWindowTest.h"
#include "ValuesFolderTest.h"
#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/PastedEntry.h"
#include "core/ValuesFile.h"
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
#include "windows/ErrorGuard.h"
#include "windows/Links.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"
#include "windows/fmMain.h"

using namespace testing_support;

namespace {

// Nine prices go in through Enter and the tenth through the Add button, so both paths fill the
// same row.
TEST_F(MainWindowTest, TenEntriesFillTheRowOldestOnTheLeft)
{
    Start();
    Enter({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
           QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    Type(QStringLiteral("10"));
    Add();
    EXPECT_EQ(CellsLeftToRight(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("9"), QStringLiteral("10")}));
    // Prices() holds the newest first, the reverse of the cells on screen.
    EXPECT_EQ(form().Prices(), (vantrel::Prices{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("10"));
    EXPECT_EQ(form().StaticText10->text(), QStringLiteral("1"));
    // StaticText10 is the leftmost cell, at x 8, and holds the oldest price.
    EXPECT_EQ(form().StaticText10->x(), 8);
    // Ten prices give nine arrows, one between each neighbouring pair; the last arrow ends at the
    // newest price, 10.
    ASSERT_EQ(form().Series1().size(), 9u);
    EXPECT_EQ(form().Series1()[8].EndY, 10);
    EXPECT_EQ(form().JvDotNetEdit1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form().JvDotNetEdit1) << "a click leaves the focus in the field";
}

// What a screen reader was last told of the entry field's text: the
// notification the field holds.
QString HeardOfTheField(FramedLineEdit* field)
{
    // The text is found by searching the field's accessible children for a Notification that is
    // not invisible; the first one found is used.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        if (child->role() == QAccessible::Notification && !child->state().invisible)
            return child->text(QAccessible::Name);
    }
    // No such child means nothing has been announced, and the result is an empty string.
    return QString();
}

// The text of the tip under the entry field while it shows.
QString ShownTip()
{
    // The tip is a top-level window of its own, so every top-level widget is searched for a
    // visible PassingTip.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<PassingTip*>(window); tip && tip->isVisible())
            return tip->text();
    return QString();
}

// An Add of a text that is no price, from a stored ladder: nothing moves, the
// text stays to be corrected, selected whole, the reason shows under the field
// and a screen reader hears it, and the save writes the stored prices back.
struct RefusedAddCase {
    // Pasted rows go through the clipboard and Ctrl+V, so the paste cleaning runs; Typed rows go
    // through the key filter instead.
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

// Worked limits: "2" followed by 308 zeros is 2e308, past the largest double of about 1.8e308, so
// it is too large, as 1e5000 is. "1.O9" holds a letter O, not a zero. Fullwidth digits count as
// letters or signs, and "1,09.50" groups digits in twos.
const RefusedAddCase kRefusedAdds[] = {
    {"EnterOnAnEmptyField", {}, RefusedAddCase::Typed, true, QStringLiteral("the field is empty")},
    {"AddOnAnEmptyField", {}, RefusedAddCase::Typed, false, QStringLiteral("the field is empty")},
    {"PastedSeveralCommas", QStringLiteral("1,091,000"), RefusedAddCase::Pasted, true,
     QStringLiteral("the text has a comma; leave out thousands separators")},
    {"PastedWrongGrouping", QStringLiteral("1,09.50"), RefusedAddCase::Pasted, false,
     QStringLiteral("the text has thousands separators in the wrong places")},
    {"PastedExponentBeyondEveryNumber", QStringLiteral("1e5000"), RefusedAddCase::Pasted, true,
     QStringLiteral("the text is too large")},
    {"PastedNonBreakingSpaceInside", QStringLiteral("1\u00A0091"), RefusedAddCase::Pasted, false,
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
    // A full ladder is stored on disk before Start, so a refusal has real prices and arrows that
    // it must leave alone.
    const vantrel::Prices stored{105, 100.5, 103, 98, 101, 96, 99, 94, 97, 92.12345};
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes(stored)));
    Start();
    const QStringList cells = CellsLeftToRight();
    // The arrows are copied, so they can be compared after the refused Add.
    const vantrel::ArrowList arrows = form().Series1();
    FramedLineEdit* field = form().JvDotNetEdit1;
    if (row.how == RefusedAddCase::Pasted) {
        QApplication::clipboard()->setText(row.text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        Type(row.text);
    }
    const QString inField = field->text();
    // Only typed text must arrive unchanged; pasted text may already have been cleaned, so inField
    // is what later checks compare against.
    if (row.how == RefusedAddCase::Typed)
        ASSERT_EQ(inField, row.text) << "the filter lets every key through";

    row.byEnter ? PressEnter() : Add();
    EXPECT_EQ(field->text(), inField);
    EXPECT_EQ(field->selectedText(), inField) << "the next paste or key replaces it";
    EXPECT_EQ(CellsLeftToRight(), cells);
    EXPECT_EQ(form().Prices(), stored);
    ASSERT_EQ(form().Series1().size(), arrows.size());
    // Each arrow's end is compared, so a shifted or recomputed arrow would be caught even when the
    // count is right.
    for (std::size_t i = 0; i < arrows.size(); ++i)
        EXPECT_EQ(form().Series1()[i].EndY, arrows[i].EndY) << "arrow " << i;
    const QString said = QStringLiteral("Not a price: ") + row.reason;
    EXPECT_EQ(HeardOfTheField(field), said);
    EXPECT_EQ(ShownTip(), said);
    // The next key replaces the refused text, whatever it held.
    Type(QStringLiteral("4"));
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    // Stop saves the prices, and the file must then be byte for byte the stored ladder.
    Stop();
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
    // "1.O91O" holds letters O, so the Enter after it is refused and leaves a tip.
    QApplication::clipboard()->setText(QStringLiteral("1.O91O"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    PressEnter();
    ASSERT_FALSE(ShownTip().isEmpty());
    // The pasted text replaces the refused text, which is still selected whole, and the trailing
    // no-break space is trimmed away.
    QApplication::clipboard()->setText(QStringLiteral("1.0910\u00A0"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("1.0910"));
    EXPECT_EQ(ShownTip(), QString()) << "the reason goes once the text is mended";
    PressEnter();
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("1.0910"));
    // StaticText2 still reads "0", so only the mended price went in.
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("0"));
    // The announcement is the price as it went in, "1.0910", not a reformatted number.
    EXPECT_EQ(HeardOfTheField(field), QStringLiteral("1.0910"));
}

// A paste as traders make them goes into the field cleaned, once; typed keys
// keep their own filter.
struct CleanedPasteCase {
    // The text on the clipboard, and the text the field must hold after Ctrl+V.
    const char* name;
    QString pasted;
    QString inField;
};

void PrintTo(const CleanedPasteCase& row, std::ostream* out)
{
    *out << row.name;
}

// Worked cases: in "1.091,50" the point groups and the comma is decimal, giving "1091.50". "
// 1,09.50 " only loses its blanks; its grouping is wrong, so it is left for the Add to refuse, as
// RefusedAddTest's PastedWrongGrouping does.
const CleanedPasteCase kCleanedPastes[] = {
    {"CommaDecimal", QStringLiteral("1,0910"), QStringLiteral("1.0910")},
    {"NonBreakingSpaceAfter", QStringLiteral("1.0910\u00A0"), QStringLiteral("1.0910")},
    {"TabsAround", QStringLiteral("\t1.0910\t"), QStringLiteral("1.0910")},
    {"SpreadsheetCell", QStringLiteral("1.5\r\n"), QStringLiteral("1.5")},
    {"BlankLinesAround", QStringLiteral("\n1.5\n\n"), QStringLiteral("1.5")},
    {"GroupedThousands", QStringLiteral(" 1,091.0 "), QStringLiteral("1091.0")},
    {"GermanGroupedThousands", QStringLiteral("1.091,50"), QStringLiteral("1091.50")},
    {"WrongGroupingLeftForTheAdd", QStringLiteral(" 1,09.50 "), QStringLiteral("1,09.50")},
    {"InvisibleCharactersAround", QStringLiteral("\uFEFF\u200B1.5\u2060\u3000"), QStringLiteral("1.5")},
};

class CleanedPasteTest : public MainWindowTest, public testing::WithParamInterface<CleanedPasteCase> {};

TEST_P(CleanedPasteTest, GoesIntoTheField)
{
    Start();
    QApplication::clipboard()->setText(GetParam().pasted);
    QTest::keyClick(form().JvDotNetEdit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form().JvDotNetEdit1->text(), GetParam().inField);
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
    // "7" is typed first, so the test can show that a column paste leaves the field's own text
    // alone.
    Start();
    FramedLineEdit* field = form().JvDotNetEdit1;
    Type(QStringLiteral("7"));
    // The first line, 92, is the oldest and lands leftmost; the last, 105, is the newest and
    // becomes Prices()[0].
    QApplication::clipboard()->setText(QStringLiteral("92\n97\n94\n99\n96\n101\n98\n103\n100\n105\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellsLeftToRight(), kMixed);
    EXPECT_EQ(form().Prices(), (vantrel::Prices{105, 100, 103, 98, 101, 96, 99, 94, 97, 92}));
    EXPECT_EQ(form().Series1().size(), 9u);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_EQ(HeardOfTheField(field), QStringLiteral("10 prices added, the newest 105"));

    QApplication::clipboard()->setText(QStringLiteral("1,5\t\r\n1.6\r\n1.7x\r\n1.8\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellsLeftToRight(), kMixed);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // Unlike a refused single Add, nothing is selected, so "7" is not replaced by the next key.
    EXPECT_EQ(field->selectedText(), QString());
    const QString said = QStringLiteral("Not a price: line 3 has a letter or sign");
    EXPECT_EQ(HeardOfTheField(field), said);
    EXPECT_EQ(ShownTip(), said);

    // A missing cell in a spreadsheet column is no price either.
    QApplication::clipboard()->setText(QStringLiteral("1.1\n1.2\n1.3\n1.4\n\n1.6\n1.7\n1.8\n1.9\n2.0\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellsLeftToRight(), kMixed);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_EQ(HeardOfTheField(field), QStringLiteral("Not a price: line 5 is empty"));
    EXPECT_EQ(ShownTip(), QStringLiteral("Not a price: line 5 is empty"));

    // Two lines go in, and the two oldest cells drop off the left. The last three cells are then
    // kMixed's newest, 1.5 and 1.6.
    QApplication::clipboard()->setText(QStringLiteral("1,5\t\r\n1.6\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellsLeftToRight().mid(7), (QStringList{kMixed[9], QStringLiteral("1.5"), QStringLiteral("1.6")}));
    EXPECT_EQ(form().Prices()[0], 1.6);

    QApplication::clipboard()->setText(QStringLiteral("1,093.50\r\n1\u202F094,25\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form().Prices()[0], 1094.25);
    EXPECT_EQ(form().Prices()[1], 1093.5);
    EXPECT_EQ(HeardOfTheField(field), QStringLiteral("2 prices added, the newest 1094.25"));
}

// A paste longer than any column of prices is refused whole, with its
// reason, and costs nothing more: the field and the ladder stay as they were.
TEST_F(MainWindowTest, APasteTooLongToBePricesIsRefused)
{
    Start();
    FramedLineEdit* field = form().JvDotNetEdit1;
    Type(QStringLiteral("7"));
    // Each paste must be refused with the same reason, and the field keeps "7".
    for (const QString& pasted : {QString(qsizetype(vantrel::kLongestPaste) + 1, u'1'),
                                  QStringLiteral("1.5\n").repeated(qsizetype(vantrel::kMostPastedLines))}) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(CellsLeftToRight(), kZeros);
        EXPECT_EQ(field->text(), QStringLiteral("7"));
        EXPECT_EQ(HeardOfTheField(field), QStringLiteral("Not a price: the text is too long to be prices"));
        EXPECT_EQ(ShownTip(), QStringLiteral("Not a price: the text is too long to be prices"));
    }
}

// A price is heard as it went in; one that parses to zero is a price too.
TEST_F(MainWindowTest, AnAddThatGoesInIsHeardAsItsPrice)
{
    // The adds are "4", "1,5" and ".", so afterwards Prices() starts with the zero from ".", then
    // 1.5, then 4.
    Start();
    Enter({QStringLiteral("4")});
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("4"));
    Type(QStringLiteral("1,5"));
    Add();
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("1.5"));
    Enter({QStringLiteral(".")});
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("."));
    // The cell shows "." as entered, not "0".
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("."));
    EXPECT_EQ(form().Prices()[2], 4) << "the parse goes on past a zero";
}

TEST_F(MainWindowTest, ADoubleClickOnAddAddsOnceTheSecondFindsNoPrice)
{
    Start();
    Type(QStringLiteral("3"));
    // As a desktop delivers a double click: the second press comes with a
    // double-click event.
    GradientButton* add = form().JvNavPanelButton3;
    // A second click arrives after the first has already emptied the field, so it is refused as an
    // empty field and only one 3 goes in.
    const QPoint at(20, 10);
    QTest::mousePress(add, Qt::LeftButton, {}, at);
    QTest::mouseRelease(add, Qt::LeftButton, {}, at);
    QTest::mousePress(add, Qt::LeftButton, {}, at);
    QTest::mouseDClick(add, Qt::LeftButton, {}, at);
    QTest::mouseRelease(add, Qt::LeftButton, {}, at);
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("3"));
    // StaticText2 still reads "0", so no second price went in.
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("0"));
    EXPECT_EQ(form().Prices()[0], 3);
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
    Clear();
    // All ten cells are blank and Prices() is empty, while the chart keeps its ten arrows.
    EXPECT_EQ(CellsLeftToRight(), QStringList(10, QString()));
    EXPECT_EQ(form().Prices(), vantrel::Prices{});
    EXPECT_EQ(form().Series1().size(), 10u);
    // The kept prediction arrow is recoloured to the No Trade colour.
    EXPECT_EQ(form().Series1()[9].colour, vantrel::SignalColour(vantrel::SignalKind::NoTrade));
    EXPECT_EQ(ShownSignal(), signal);
    EXPECT_EQ(Shares(), shares);
    // The text being typed, "12", survives the Clear.
    EXPECT_EQ(form().JvDotNetEdit1->text(), QStringLiteral("12"));
    EXPECT_EQ(HeardOfTheField(form().JvDotNetEdit1), QStringLiteral("Prices cleared"));
}

TEST_F(MainWindowTest, CalculateShowsTheSignalTheSharesAndThePrediction)
{
    Start();
    Enter(kMixed);
    Calculate();
    // kMixed gives No Trade, shown by two signal controls, with shares of 67.57 % and 32.43 %.
    EXPECT_EQ(ShownSignal(), QStringLiteral("No Trade"));
    EXPECT_EQ(VisibleSignalControls(), 2);
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
    ASSERT_EQ(form().Series1().size(), 10u);
    // The prediction runs from the newest price at x 10 (105) to x 11, at about 107.28.
    const vantrel::Arrow& prediction = form().Series1()[9];
    EXPECT_EQ(prediction.X, 10);
    EXPECT_EQ(prediction.Y, 105);
    EXPECT_EQ(prediction.EndX, 11);
    EXPECT_NEAR(prediction.EndY, 107.28, 0.01);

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
    // The Add drops the prediction: ten prices again give nine arrows, while the signal and shares
    // from the last Calculate stay.
    EXPECT_EQ(form().Series1().size(), 9u);
    EXPECT_EQ(ShownSignal(), QStringLiteral("No Trade"));
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
}

TEST_F(MainWindowTest, OverflowReachesTheErrorHandlerAndTheProgramStaysUsable)
{
    Start();
    // Prices near the largest double: a difference of two of them no longer fits.
    const QString largest = QStringLiteral("17976931348623157") + QString(292, u'0');
    for (int i = 0; i < 5; ++i)
        Enter({largest, QStringLiteral(".")});
    Calculate();
    EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Floating point overflow.")});
    EXPECT_EQ(VisibleSignalControls(), 0) << "the signal of a failed run is not shown";
    EXPECT_EQ(form().Series1().size(), 9u) << "the history was redrawn before the failure";

    // After Clear, a single price is enough for Calculate to run again and add a prediction arrow.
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
    // Each price is the largest double times 0.5 + step / 18. The last step, 9, gives a factor of
    // exactly 1, as the ASSERT below checks.
    for (int step = 0; step < vantrel::kLadderSize; ++step)
        risingToTheLargest << QString::number(std::numeric_limits<double>::max() * (0.5 + step / 18.0), 'g', 17);
    for (const QString& price : risingToTheLargest) {
        // setText bypasses the key filter, which would drop the "e+" of an exponent form such as
        // 1.7976931348623157e+308.
        form().JvDotNetEdit1->setText(price);
        Add();
    }
    ASSERT_EQ(form().Prices()[0], std::numeric_limits<double>::max());
    Calculate();
    EXPECT_EQ(TakeErrors(), QStringList{QStringLiteral("Floating point overflow.")});
    EXPECT_EQ(ShownSignal(), QStringLiteral("Buy"));
    // A steady rise gives Buy with all of the share on the first side.
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("100.00 % "), QStringLiteral(" 0.00 %")}));
    EXPECT_EQ(form().Series1().size(), 9u);
}

}  // namespace
