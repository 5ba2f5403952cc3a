// The real main window on the offscreen platform, driven by simulated keys
// and clicks (the fixture: support/MainWindowTest.h; its layout:
// MainWindowLayoutTest.cpp): the entry field: which typed characters go in,
// its editing keys, regional settings.

#include <gtest/gtest.h>

#include <clocale>
#include <iostream>

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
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

struct FilterCase {
    const char* name;
    QString text;  // in the field before the key
    int cursor;    // where the caret stands, -1 for the end
    bool selectAll;
    QString keys;      // typed one by one
    QString expected;  // the field's text afterwards
};

void PrintTo(const FilterCase& row, std::ostream* out)
{
    *out << row.name;
}

const FilterCase kFilterCases[] = {
    {"DigitsAndCommaOnEmpty", {}, -1, false, QStringLiteral("1,2345"), QStringLiteral("1.2345")},
    {"SecondSeparatorDropped", {}, -1, false, QStringLiteral("1.5.,"), QStringLiteral("1.5")},
    {"LeadingPoint", {}, -1, false, QStringLiteral(".5"), QStringLiteral(".5")},
    {"TrailingPointStays", {}, -1, false, QStringLiteral("5."), QStringLiteral("5.")},
    {"CommaOnEmpty", {}, -1, false, QStringLiteral(","), QStringLiteral(".")},
    {"SignsExponentsAndBlanksDropped", {}, -1, false, QStringLiteral("-+eE 1x-e"), QStringLiteral("1")},
    {"PointInTheMiddleTestedAtTheEnd", QStringLiteral("15"), 1, false, QStringLiteral("."), QStringLiteral("1.5")},
    {"PointBeforeAPointTestedAtTheEnd", QStringLiteral(".5"), 0, false, QStringLiteral("."), QStringLiteral(".5")},
    {"SelectionReplacedByAPoint", QStringLiteral("1.5"), -1, true, QStringLiteral("."), QStringLiteral(".")},
    {"SelectionReplacedByADigit", QStringLiteral("1.5"), -1, true, QStringLiteral("7"), QStringLiteral("7")},
    {"SelectedTextThatIsNoPriceReplaced", QStringLiteral("1,091.0"), -1, true, QStringLiteral("7"),
     QStringLiteral("7")},
    {"PastedTextBlocksTypedDigits", QStringLiteral("abc"), -1, false, QStringLiteral("5"), QStringLiteral("abc")},
    {"BackspacePassesUntested", QStringLiteral("abc"), -1, false, QStringLiteral("\b\b"), QStringLiteral("a")},
    {"NoLengthLimit", {}, -1, false, QString(400, u'9'), QString(400, u'9')},
};

class EntryFilterTest : public MainWindowTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(EntryFilterTest, TypedCharacters)
{
    Start();
    const FilterCase& row = GetParam();
    // setText bypasses the key filter, so a row can start from text that no key could produce,
    // such as "abc".
    form().JvDotNetEdit1->setText(row.text);
    // -1 leaves the caret where setText put it, at the end of the text.
    if (row.cursor >= 0)
        form().JvDotNetEdit1->setCursorPosition(row.cursor);
    if (row.selectAll)
        form().JvDotNetEdit1->selectAll();
    // A "\b" in the row is sent as the Backspace key, so the editing key is tested rather than a
    // typed character.
    for (const QChar key : row.keys) {
        if (key == u'\b')
            QTest::keyClick(form().JvDotNetEdit1, Qt::Key_Backspace);
        else
            QTest::keyClicks(form().JvDotNetEdit1, QString(key));
    }
    EXPECT_EQ(form().JvDotNetEdit1->text(), row.expected);
    // kZeros is the ladder as Start left it, so any key that added a price would show here.
    EXPECT_EQ(CellsLeftToRight(), kZeros) << "no key but Enter adds";
}

// Each row is named after its own name, so a failure reads as
// Keys/EntryFilterTest.TypedCharacters/<name>.
INSTANTIATE_TEST_SUITE_P(Keys, EntryFilterTest, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The key sequence, traced: "1234", then Left twice puts the caret between 2 and 3, and Delete
// gives "124". Home and 9 give "9124", End and Backspace give "912". Ctrl+Z undoes the Backspace,
// giving "9124". Ctrl+A then Ctrl+X cut the whole text.
TEST_F(MainWindowTest, TheFieldsEditingKeysKeepWorking)
{
    Start();
    FramedLineEdit* field = form().JvDotNetEdit1;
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
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("9124"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("9124"));
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    // Pasted text is not filtered, and shown as plain text; being no price,
    // it stays in the field at Enter.
    QApplication::clipboard()->setText(QStringLiteral("<b>1</b>"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("<b>1</b>"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Tab leaves the focus in the field";
    // The spy proves that Enter went to the field itself, not to some other control, before the
    // test looks at what it did.
    QSignalSpy enterReachedTheField(field, &QLineEdit::returnPressed);
    PressEnter();
    EXPECT_EQ(enterReachedTheField.count(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("<b>1</b>"));
    EXPECT_EQ(CellsLeftToRight(), kZeros);
    // With plain text, markup such as "<b>1</b>" would show literally if it ever reached the
    // newest cell.
    EXPECT_EQ(form().StaticText1->textFormat(), Qt::PlainText);
    // A copied spreadsheet cell's line break is left out of the paste.
    field->clear();
    // A spreadsheet cell copies as "1.5\r\n"; the paste goes in as "1.5", and Enter adds it as a
    // price.
    QApplication::clipboard()->setText(QStringLiteral("1.5\r\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    PressEnter();
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("1.5"));
    // A second add would have pushed 1.5 into StaticText2, so the "0" there shows a single add.
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("0")) << "Enter adds exactly once";
    EXPECT_EQ(form().Prices()[0], 1.5);
}

TEST_F(MainWindowTest, NumbersIgnoreTheDesktopsRegionalSettings)
{
    // The default locale is kept so it can be restored at the end, and later tests are not run in
    // German.
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C locale name is copied into a std::string, because the buffer that setlocale returns
    // may be overwritten by the next setlocale call.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Not every machine has the German C locale, so a failure here is only noted at the end, not
    // treated as an error.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // Under German settings the first two prices would read "1,25" and "1.000,5"; the cells must
    // still show them with a point and no grouping.
    ASSERT_TRUE(WriteAll(valuesFile(), Bytes({1.25, 1000.5, 0, 0, 0, 0, 0, 0, 0, 0})));
    Start();
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("1.25"));
    EXPECT_EQ(form().StaticText2->text(), QStringLiteral("1000.5"));
    // A comma typed in German fashion becomes the point, and 2.5 is stored.
    Enter({QStringLiteral("2,5")});
    EXPECT_EQ(form().StaticText1->text(), QStringLiteral("2.5"));
    EXPECT_EQ(form().Prices()[0], 2.5);
    Enter(kMixed);
    Calculate();
    // The shares keep the point as well, the same strings that
    // CalculateShowsTheSignalTheSharesAndThePrediction expects.
    EXPECT_EQ(Shares(), (QStringList{QStringLiteral("67.57 % "), QStringLiteral(" 32.43 %")}));
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previousLocale);
    if (!german)
        std::cout << "[ note ] no German C locale installed; only Qt's default locale was German\n";
}

}  // namespace
