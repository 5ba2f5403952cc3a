// The bundled faces the windows are drawn in: read from their files, found
// under the families the windows ask for, with the metrics the layouts expect.

#include <gtest/gtest.h>

#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#ifdef VANTREL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "platform/BundledFaces.h"
#include "widgets/Fonts.h"

using vantrel::PixelFont;
using vantrel::kArial;
using vantrel::kComicSans;
using vantrel::kTahoma;

namespace {

#ifdef VANTREL_FONTCONFIG
// The file of the face a desktop program finds under that family name,
// reading the desktop's font configuration as such a program does; empty
// where there is none.
QString DesktopFontFile(const char* family)
{
    QString file;
    FcConfig* desktop = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* found = FcFontList(desktop, pattern, wanted)) {
        FcChar8* path = nullptr;
        if (found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
            file = QString::fromUtf8(reinterpret_cast<const char*>(path));
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(desktop);
    return file;
}
#endif

// The file of a bundled face where this program finds it.
QString FaceFile(const char* name)
{
    return vantrel::BundledFacesFolder(QCoreApplication::applicationDirPath()) + QLatin1Char('/') + QLatin1String(name);
}

// Each family the windows ask for is drawn with a bundled face, found under
// the private family name its file carries, never with a desktop's font.
struct FamilyCase {
    const char* name;
    const QString* asked;
    int pixelSize;
    bool bold;
    QString resolved;
    const char* file;
};

class FamilyResolutionTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyResolutionTest, AskedFamilyResolvesToTheBundledFace)
{
    const FamilyCase& c = GetParam();
    const QFont font = PixelFont(*c.asked, c.pixelSize, c.bold);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), c.resolved);
    EXPECT_EQ(info.pixelSize(), c.pixelSize);
    EXPECT_EQ(info.bold(), c.bold);

    // The face drawn is the one in that file, not one of the same name.
    QFile file(FaceFile(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
    const QRawFont bundled(file.readAll(), c.pixelSize);
    const QRawFont drawn = QRawFont::fromFont(font);
    ASSERT_TRUE(bundled.isValid());
    ASSERT_TRUE(drawn.isValid());
    for (const char* table : {"name", "OS/2", "hmtx"})
        EXPECT_EQ(drawn.fontTable(table), bundled.fontTable(table)) << table << " table of " << c.file;
}

const FamilyCase kFamilies[] = {
    {"Tahoma_11", &kTahoma, 11, false, QStringLiteral("Vantrel Tahoma"), "Tahoma-Regular.ttf"},
    {"Tahoma_11_Bold", &kTahoma, 11, true, QStringLiteral("Vantrel Tahoma"), "Tahoma-Bold.ttf"},
    {"Tahoma_16_Bold", &kTahoma, 16, true, QStringLiteral("Vantrel Tahoma"), "Tahoma-Bold.ttf"},
    {"Tahoma_19", &kTahoma, 19, false, QStringLiteral("Vantrel Tahoma"), "Tahoma-Regular.ttf"},
    {"Arial_16_Bold", &kArial, 16, true, QStringLiteral("Vantrel Arial"), "LiberationSans-Bold.ttf"},
    {"ComicSansMS_32", &kComicSans, 32, false, QStringLiteral("Vantrel Comic"), "ComicNeue-Regular.otf"},
};

INSTANTIATE_TEST_SUITE_P(Families, FamilyResolutionTest, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// The windows are laid out for Tahoma's metrics; these texts have known
// sizes there (a line of Tahoma 11 is 13 pixels high).
struct MetricsCase {
    const char* name;
    QString text;
    int pixelSize;
    bool bold;
    int width;
    int height;
};

class TahomaMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(TahomaMetricsTest, TextMeasuresAsTheLayoutExpects)
{
    const MetricsCase& c = GetParam();
    const QFontMetrics metrics(PixelFont(kTahoma, c.pixelSize, c.bold));
    EXPECT_EQ(metrics.horizontalAdvance(c.text), c.width);
    EXPECT_EQ(metrics.height(), c.height);
}

const MetricsCase kMetrics[] = {
    {"BuySell_19", QStringLiteral("Buy / Sell : "), 19, false, 98, 23},
    {"Percent_19", QStringLiteral("0.00 % "), 19, false, 67, 23},
    {"Slash_19", QStringLiteral("/"), 19, false, 7, 23},
    {"Version_13_Bold", QStringLiteral("version 1.00"), 13, true, 80, 16},
    {"Empty_11", QString(), 11, false, 0, 13},
};

INSTANTIATE_TEST_SUITE_P(Texts, TahomaMetricsTest, testing::ValuesIn(kMetrics),
                         [](const testing::TestParamInfo<MetricsCase>& info) { return std::string(info.param.name); });

// Bold must look bold, not only be wider.
TEST(BundledFaces, TahomaBoldIsHeavierThanRegular)
{
    auto inkOf = [](bool bold) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(PixelFont(kTahoma, 11, bold));
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Calculate Help Add"));
        painter.end();
        double ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += 255 - qGray(image.pixel(x, y));
        return ink;
    };
    EXPECT_GT(inkOf(true), 1.3 * inkOf(false));
}

// The fonts_beside_a_desktop_tahoma test runs the font tests on a desktop
// that has a font of its own named "Tahoma" with other metrics; this one
// makes sure the desktop really offers that font to the programs that read
// its font configuration, so that the others prove something, and that this
// program does not even see it.
#ifdef VANTREL_FONTCONFIG
TEST(BundledFaces, DesktopTahomaIsThereAndMeasuresDifferently)
{
    if (qEnvironmentVariableIsEmpty("VANTREL_TEST_DESKTOP_TAHOMA"))
        GTEST_SKIP() << "only beside a desktop Tahoma (ctest -R fonts_beside_a_desktop_tahoma)";
    const QString file = DesktopFontFile("Tahoma");
    ASSERT_FALSE(file.isEmpty()) << "the desktop has no Tahoma";
    const QRawFont desktop(file, 19);
    ASSERT_TRUE(desktop.isValid()) << file.toStdString();
    EXPECT_EQ(desktop.familyName(), QStringLiteral("Tahoma"));
    const QString text = QStringLiteral("Buy / Sell : ");
    qreal width = 0;
    for (const QPointF& advance : desktop.advancesForGlyphIndexes(desktop.glyphIndexesForString(text)))
        width += advance.x();
    EXPECT_NE(qRound(width), QFontMetrics(PixelFont(kTahoma, 19)).horizontalAdvance(text));
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Tahoma")));
}
#endif

}  // namespace
