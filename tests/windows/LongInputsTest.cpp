// Very long texts in the real window: a pasted entry of a megabyte, of
// which the field keeps its first kEntryMaxLength characters, and ten cells
// as long as the field takes. Every step must finish in a moment, painting
// included, and the prices must be what the texts say.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "Keepers.h"
#include "ValuesFolderTest.h"
#include "core/ArrowList.h"
#include "core/EntryFilter.h"
#include "fmMain.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/PriceCell.h"
#include "widgets/SignalCaption.h"

namespace {

constexpr int kMegabyte = 1 << 20;
constexpr int kLongCell = vantrel::kEntryMaxLength;
// Far above the goal of 100 ms, far below what work that grows with the
// square of the length would take; the benchmarks give the real figures.
constexpr qint64 kResponsiveMs = 3000;

QString Repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

class LongInputsTest : public ValuesFolderTest {
protected:
    void SetUp() override
    {
        ValuesFolderTest::SetUp();
        form_ = std::make_unique<TForm1>(testing_support::KeeperFor(executable()));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override
    {
        form_.reset();
        ValuesFolderTest::TearDown();
    }

    TForm1& form() { return *form_; }

    // Runs one user step and the painting it causes, and checks that it
    // kept the window responsive.
    void Step(const char* what, const std::function<void()>& step)
    {
        QElapsedTimer timer;
        timer.start();
        step();
        form_->repaint();
        QCoreApplication::processEvents();
        EXPECT_LT(timer.elapsed(), kResponsiveMs) << what;
    }
    // As a paste does: the whole text lands in the field at once.
    void PasteAndAdd(const QString& text)
    {
        Step("Add", [&] {
            form_->JvDotNetEdit1->setText(text);
            form_->JvNavPanelButton3Click(form_->JvNavPanelButton3);
        });
    }
    void Calculate()
    {
        Step("Calculate", [&] { form_->JvNavPanelButton4Click(form_->JvNavPanelButton4); });
    }

    std::unique_ptr<TForm1> form_;
};

// --- One long entry on top of nine short prices -------------------------------

struct LongEntry {
    const char* name;
    QString text;  // as pasted; the field keeps its first kEntryMaxLength characters
    // Nothing where the kept text does not give a double: it is then no
    // price, and the Add changes nothing.
    std::optional<double> price;
};

void PrintTo(const LongEntry& row, std::ostream* out)
{
    *out << row.name;
}

class LongEntryTest : public LongInputsTest, public testing::WithParamInterface<LongEntry> {};

TEST_P(LongEntryTest, APriceGoesInAsItStandsAndAnythingElseStaysInTheField)
{
    for (int i = 0; i < 10; ++i)
        PasteAndAdd(QStringLiteral("5"));
    PasteAndAdd(GetParam().text);

    const QString kept = GetParam().text.left(vantrel::kEntryMaxLength);
    EXPECT_TRUE(form().cell(0)->text() == (GetParam().price ? kept : QStringLiteral("5")));
    EXPECT_TRUE(form().JvDotNetEdit1->text() == (GetParam().price ? QString() : kept));
    vantrel::Prices expected;
    expected.fill(5);
    if (GetParam().price)
        expected[0] = *GetParam().price;
    EXPECT_EQ(form().Prices(), expected);

    Calculate();
    EXPECT_EQ(form().Series1().size(), 10u) << "nine history arrows and the prediction";
    EXPECT_EQ(form().Prices(), expected);
}

const LongEntry kLongEntries[] = {
    {"MegabyteOfDigitsOverflows", Repeated('1', kMegabyte), std::nullopt},
    {"MegabyteFractionUnderflowsToZero", QStringLiteral("0.") + Repeated('0', kMegabyte) + QStringLiteral("1"), 0.0},
    {"MegabyteOfLetters", Repeated('x', kMegabyte), std::nullopt},
    {"OnePointAndZeros", QStringLiteral("1.") + Repeated('0', kLongCell - 2), 1.0},
    {"LeadingZeros", Repeated('0', kLongCell - 4) + QStringLiteral("1.25"), 1.25},
    {"BlanksAround", Repeated(' ', kLongCell / 2) + QStringLiteral("2.5") + Repeated(' ', kLongCell / 2), 2.5},
    {"ExponentWithLeadingZeros", QStringLiteral("1e") + Repeated('0', kLongCell - 3) + QStringLiteral("1"), 10.0},
    // Only the start reaches the cell: the letter at the end is cut off.
    {"MegabytePasteCutToThePrice", QStringLiteral("2.5") + Repeated(' ', kMegabyte) + QStringLiteral("x"), 2.5},
    {"ExponentTooLong", QStringLiteral("1e") + Repeated('9', kLongCell), std::nullopt},
    {"DigitsThenALetter", Repeated('1', kLongCell - 1) + QStringLiteral("x"), std::nullopt},
    {"LettersOnly", Repeated('x', kLongCell), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Entries, LongEntryTest, testing::ValuesIn(kLongEntries),
                         [](const testing::TestParamInfo<LongEntry>& info) { return std::string(info.param.name); });

// --- Ten long cells against their short equivalents ----------------------------

// Oldest first; the same prices as short texts give the reference result.
const QStringList kShortTexts = {QStringLiteral("92"), QStringLiteral("97"),  QStringLiteral("94"),
                                 QStringLiteral("99"), QStringLiteral("96"),  QStringLiteral("101"),
                                 QStringLiteral("98"), QStringLiteral("103"), QStringLiteral("100.5"),
                                 QStringLiteral("105")};

struct Lengthening {
    const char* name;
    // A text of 100,000 characters that reads as `shortText` does.
    std::function<QString(int index, const QString& shortText)> lengthen;
};

void PrintTo(const Lengthening& row, std::ostream* out)
{
    *out << row.name;
}

class TenLongCellsTest : public LongInputsTest, public testing::WithParamInterface<Lengthening> {
protected:
    struct Result {
        vantrel::Prices prices;
        QStringList shares;
        QString signal;
        double predicted;
    };
    Result EnterAndCalculate(const std::function<QString(int, const QString&)>& text)
    {
        for (int i = 0; i < kShortTexts.size(); ++i)
            PasteAndAdd(text(i, kShortTexts[i]));
        Calculate();
        QString signal;
        for (auto [shape, caption] : {std::pair{form().Shape1, form().Label2}, std::pair{form().Shape2, form().Label3},
                                      std::pair{form().Shape3, form().Label4}})
            if (!shape->isHidden())
                signal = caption->text();
        return {form().Prices(),
                {form().Label5->text(), form().Label7->text()},
                signal,
                form().Series1().empty() ? 0.0 : form().Series1().arrows().back().EndY};
    }
};

TEST_P(TenLongCellsTest, GiveTheResultOfTheirShortTexts)
{
    // A long run of one character reads as that character alone.
    const Result reference = EnterAndCalculate([&](int i, const QString& text) {
        const QString long_ = GetParam().lengthen(i, text);
        return long_.count(long_.front()) == long_.size() ? QString(long_.front()) : text;
    });
    const Result result = EnterAndCalculate([&](int i, const QString& text) {
        const QString long_ = GetParam().lengthen(i, text);
        EXPECT_EQ(long_.size(), kLongCell);
        return long_;
    });
    for (int i = 0; i < vantrel::kLadderSize; ++i)
        EXPECT_EQ(form().cell(i)->text().size(), kLongCell) << "cell " << i;
    EXPECT_EQ(result.prices, reference.prices);
    EXPECT_EQ(result.shares, reference.shares);
    EXPECT_EQ(result.signal, reference.signal);
    EXPECT_FALSE(result.signal.isEmpty());
    EXPECT_EQ(result.predicted, reference.predicted);
}

QString WithLeadingZeros(const QString& text)
{
    return Repeated('0', kLongCell - int(text.size())) + text;
}

QString WithTrailingZeros(const QString& text)
{
    const QString point = text.contains(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return text + point + Repeated('0', kLongCell - int(text.size() + point.size()));
}

const Lengthening kLengthenings[] = {
    {"LeadingZeros", [](int, const QString& text) { return WithLeadingZeros(text); }},
    {"TrailingZeros", [](int, const QString& text) { return WithTrailingZeros(text); }},
    {"ZerosOnBothSidesAlternately",
     [](int i, const QString& text) { return i % 2 ? WithLeadingZeros(text) : WithTrailingZeros(text); }},
    // The four oldest cells read as zero, which the parse goes on past.
    {"OldestFourAreZeros",
     [](int i, const QString& text) { return i < 4 ? Repeated('0', kLongCell) : WithLeadingZeros(text); }},
};

INSTANTIATE_TEST_SUITE_P(Texts, TenLongCellsTest, testing::ValuesIn(kLengthenings),
                         [](const testing::TestParamInfo<Lengthening>& info) { return std::string(info.param.name); });

// --- What a long cell shows -----------------------------------------------------

struct CellText {
    const char* name;
    QString text;
};

void PrintTo(const CellText& row, std::ostream* out)
{
    *out << row.name;
}

class LongCellLookTest : public testing::TestWithParam<CellText> {};

// The cell draws only the middle of a long text; a label set up like it
// draws the whole, and both must give the same pixels where the text is a
// run of equally wide characters around its centre.
TEST_P(LongCellLookTest, IsTheSameAsTheWholeTextDrawn)
{
    PriceCell cell;
    QLabel whole;
    whole.setTextFormat(cell.textFormat());
    whole.setAlignment(cell.alignment());
    whole.setFrameStyle(cell.frameStyle());
    whole.setLineWidth(cell.lineWidth());
    whole.setMidLineWidth(cell.midLineWidth());
    whole.setIndent(cell.indent());
    whole.setMargin(cell.margin());
    whole.setFont(cell.font());
    whole.setPalette(cell.palette());
    whole.setAutoFillBackground(cell.autoFillBackground());
    for (QLabel* label : {static_cast<QLabel*>(&cell), &whole}) {
        label->resize(70, 23);
        label->setText(GetParam().text);
    }
    const QImage drawn = cell.grab().toImage();
    EXPECT_TRUE(drawn == whole.grab().toImage());
    int inked = 0;
    for (int y = 2; y < drawn.height() - 2; ++y)
        for (int x = 2; x < drawn.width() - 2; ++x)
            inked += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(inked, 20) << "the text's middle is drawn";
}

const CellText kCellTexts[] = {
    {"EvenCountOfOnes", Repeated('1', 5000)},
    {"OddCountOfOnes", Repeated('1', 5001)},
    {"PriceAmidBlanks", Repeated(' ', 3000) + QStringLiteral("2.5") + Repeated(' ', 3000)},
    {"LettersOfACell", Repeated('x', kLongCell)},
};

INSTANTIATE_TEST_SUITE_P(Texts, LongCellLookTest, testing::ValuesIn(kCellTexts),
                         [](const testing::TestParamInfo<CellText>& info) { return std::string(info.param.name); });

// Each typed key is checked against the whole field's text; a full field
// takes no more.
TEST_F(LongInputsTest, TypingIntoAFullFieldStaysResponsive)
{
    const QString fraction = QStringLiteral("1.") + Repeated('0', kLongCell - 3);
    form().JvDotNetEdit1->setText(fraction);
    Step("a key", [&] { QTest::keyClicks(form().JvDotNetEdit1, QStringLiteral("5x5")); });
    EXPECT_TRUE(form().JvDotNetEdit1->text() == fraction + QStringLiteral("5"))
        << "the letter is dropped, then the field is full";
}

}  // namespace
