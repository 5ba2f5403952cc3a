// The toolkit's own texts follow the desktop's language; the program's own
// texts stay as they are.

#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStringList>
#include <QTranslator>

#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "windows/ToolkitTranslations.h"
#include "windows/fmHelp.h"

namespace {

struct LanguageRow {
    const char* locale;
    bool translated;
    QStringList menuHas;  // without the "&" of the keyboard shortcuts
};

void PrintTo(const LanguageRow& row, std::ostream* out)
{
    *out << row.locale;
}

class ToolkitTranslationsTest : public testing::TestWithParam<LanguageRow> {};

TEST_P(ToolkitTranslationsTest, TheEntryFieldsMenuSpeaksTheDesktopsLanguage)
{
    const LanguageRow& row = GetParam();
    QTranslator* translator = vantrel::LoadToolkitTranslations(QLocale(QString::fromLatin1(row.locale)));
    EXPECT_EQ(translator != nullptr, row.translated);
    const std::unique_ptr<QTranslator> removeAfterwards(translator);

    FramedLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text().section(u'\t', 0, 0).remove(u'&');
    for (const QString& expected : row.menuHas)
        EXPECT_TRUE(texts.contains(expected))
            << expected.toStdString() << " not in " << texts.join(QStringLiteral(", ")).toStdString();

    // The program's own texts are not the toolkit's.
    TfmHelp help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Vantrel Help"));
    EXPECT_EQ(help.JvNavPanelButton4->text(), QStringLiteral("         Ok"));
}

const LanguageRow kLanguages[] = {
    {"de_DE", true, {QStringLiteral("Rückgängig"), QStringLiteral("Kopieren"), QStringLiteral("Einfügen")}},
    {"fr_FR", true, {QStringLiteral("Annuler"), QStringLiteral("Copier"), QStringLiteral("Coller")}},
    // No translation of the toolkit for Swahili: its own English stays.
    {"sw_KE", false, {QStringLiteral("Undo"), QStringLiteral("Copy"), QStringLiteral("Paste")}},
};

INSTANTIATE_TEST_SUITE_P(Languages, ToolkitTranslationsTest, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.locale); });

}  // namespace
