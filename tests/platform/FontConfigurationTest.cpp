// The program's own font configuration: what draws without a font of its
// own, and every family a desktop may ask for, ends in a bundled face,
// whatever the desktop names or offers. That the bundled faces hold every
// character the windows show: windows/ShownCharactersTest.cpp.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolTip>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "widgets/Fonts.h"
#include "widgets/FramedLineEdit.h"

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

}  // namespace
