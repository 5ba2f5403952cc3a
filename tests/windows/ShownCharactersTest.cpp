// Every character the three windows can show is in a bundled face: with the
// program's own font configuration there are no desktop fonts behind them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRawFont>
#include <QTemporaryDir>
#include <QToolTip>

#include "Keepers.h"
#include "core/Errors.h"
#include "widgets/PriceCell.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"
#include "windows/fmMain.h"

namespace {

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
