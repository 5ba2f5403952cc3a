// The program's own font configuration: every text it can show is drawn in a
// bundled face, whatever the desktop names or offers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRawFont>
#include <QTemporaryDir>
#include <QToolTip>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Keepers.h"
#include "core/Errors.h"
#include "fmAbout.h"
#include "fmHelp.h"
#include "fmMain.h"
#include "widgets/Fonts.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/PriceCell.h"

namespace {

const QString kBundledTahoma = QStringLiteral("Vantrel Tahoma");

// What draws without a font of its own takes the window's default, Tahoma
// 11, not the desktop's default or a theme's font for that kind of widget.
struct DefaultFontCase {
    const char* name;
    std::function<QFont()> fontOf;
};

void PrintTo(const DefaultFontCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefaultFontTest : public testing::TestWithParam<DefaultFontCase> {};

TEST_P(DefaultFontTest, IsTheBundledTahoma11)
{
    const QFontInfo info(GetParam().fontOf());
    EXPECT_EQ(info.family(), kBundledTahoma);
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_FALSE(info.bold());
}

const DefaultFontCase kDefaultFonts[] = {
    {"ErrorBoxText",
     [] {
         QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantrel"), QStringLiteral("Floating point overflow."),
                         QMessageBox::Ok);
         auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
         return label ? label->font() : QFont(QStringLiteral("missing label"));
     }},
    {"ErrorBoxButton",
     [] {
         QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantrel"), QString(), QMessageBox::Ok);
         return box.button(QMessageBox::Ok)->font();
     }},
    {"Tooltip", [] { return QToolTip::font(); }},
    {"EntryFieldMenu",
     [] {
         FramedLineEdit field;
         const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
         return menu->font();
     }},
};

INSTANTIATE_TEST_SUITE_P(Texts, DefaultFontTest, testing::ValuesIn(kDefaultFonts),
                         [](const testing::TestParamInfo<DefaultFontCase>& info) {
                             return std::string(info.param.name);
                         });

// Names a desktop, a theme or a style sheet may ask for: none is a face the
// program draws with, so each ends in the bundled Tahoma rather than in
// whichever bundled face happens to match best.
class AskedFamilyTest : public testing::TestWithParam<const char*> {};

TEST_P(AskedFamilyTest, EndsInTheBundledTahoma)
{
    QFont font(QString::fromLatin1(GetParam()));
    font.setPixelSize(13);
    EXPECT_EQ(QFontInfo(font).family(), kBundledTahoma);
}

INSTANTIATE_TEST_SUITE_P(BundledFaces, AskedFamilyTest,
                         testing::Values("Sans Serif", "sans-serif", "Serif", "monospace", "DejaVu Sans", "Noto Sans",
                                         "Cantarell", "Tahoma", "Arial", "Comic Sans MS"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// With no desktop fonts behind them, a character the bundled face lacks
// would draw as an empty box. Every text of the three windows, their
// tooltips, the error box's texts and the cells' texts must be covered.
struct ShownText {
    QString where;
    QString text;
    QFont font;
};

std::vector<ShownText> TextsOf(const QWidget& window)
{
    std::vector<ShownText> texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = window.objectName() + QLatin1Char('/') + widget->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.push_back({name, label->text(), label->font()});
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.push_back({name, button->text(), button->font()});
        if (!widget->toolTip().isEmpty())
            texts.push_back({name + QStringLiteral(" tooltip"), widget->toolTip(), QToolTip::font()});
    }
    return texts;
}

TEST(BundledFaces, CoverEveryCharacterThatIsShown)
{
    QTemporaryDir folder;
    TForm1 form(testing_support::KeeperFor(folder.filePath(QStringLiteral("vantrel"))));
    form.setObjectName(QStringLiteral("Form1"));
    TfmAbout about;
    about.setObjectName(QStringLiteral("fmAbout"));
    TfmHelp help;
    help.setObjectName(QStringLiteral("fmHelp"));
    std::vector<ShownText> texts;
    for (const QWidget* window :
         {static_cast<QWidget*>(&form), static_cast<QWidget*>(&about), static_cast<QWidget*>(&help)}) {
        const std::vector<ShownText> found = TextsOf(*window);
        texts.insert(texts.end(), found.begin(), found.end());
    }
    ASSERT_GT(texts.size(), 20u) << "the windows' texts were not found";

    const QFont boxFont = QApplication::font("QMessageBox");
    for (std::string_view error :
         {vantrel::kInvalidOperationText, vantrel::kDivisionByZeroText, vantrel::kOverflowText})
        texts.push_back({QStringLiteral("error box"), QString::fromStdString(vantrel::ErrorBoxText(error)), boxFont});
    // A typed entry holds digits and "."; a pasted one anything the layout
    // knows, shown in a cell and named in a conversion error.
    const QString typed = QStringLiteral("0123456789.-+eE NANINF");
    texts.push_back(
        {QStringLiteral("error box"),
         QString::fromStdString(vantrel::ErrorBoxText(vantrel::ConversionError(typed.toStdString()).what())), boxFont});
    texts.push_back({QStringLiteral("cells"), typed, form.StaticText1->font()});

    for (const ShownText& shown : texts) {
        const QRawFont face = QRawFont::fromFont(shown.font);
        ASSERT_TRUE(face.isValid()) << shown.where.toStdString();
        EXPECT_EQ(face.familyName().left(8), QStringLiteral("Vantrel ")) << shown.where.toStdString();
        for (const QChar c : shown.text)
            EXPECT_TRUE(face.supportsCharacter(c))
                << shown.where.toStdString() << ": U+" << std::hex << int(c.unicode()) << " of \""
                << shown.text.toStdString() << "\" is not in " << face.familyName().toStdString();
    }
}

}  // namespace
