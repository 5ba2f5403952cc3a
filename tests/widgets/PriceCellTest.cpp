// The price cells: their text and their etched frame.

#include <gtest/gtest.h>

#include <string>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include "DrawnControls.h"
#include "widgets/Fonts.h"
#include "widgets/PriceCell.h"

using testing_support::FindInk;
using testing_support::Grab;
using testing_support::Hex;
using testing_support::Ink;
using testing_support::kWhite;
using vantrel::PixelFont;
using vantrel::kTahoma;

namespace {

TEST_F(DrawnControlsTest, CellShowsMarkupAsTextAtTheTopInsideItsFrame)
{
    auto* cell = new PriceCell(host_.get());
    cell->setGeometry(10, 10, 70, 23);
    cell->setText(QStringLiteral("<b>1</b>"));
    Show();
    EXPECT_EQ(cell->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->frameWidth(), 2);
    // Shown literally, the text is far wider than a single "1".
    const QFontMetrics metrics(PixelFont(kTahoma, 16, true));
    EXPECT_GE(cell->sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("<b>1</b>")));

    cell->setText(QStringLiteral("0"));
    const QImage image = Grab(*cell);
    EXPECT_EQ(Hex(image.pixel(3, 20)), Hex(kWhite)) << "white background";
    const Ink ink = FindInk(image, QRect(2, 2, 66, 19), 128);
    ASSERT_GE(ink.top, 0) << "no text drawn";
    // Right under the frame (the digit's top sits a few pixels below the
    // line's top) and whole, not cut by the frame at the bottom.
    EXPECT_LE(ink.top, 7);
    EXPECT_LE(ink.bottom, 19);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 34.5, 1.5) << "centred";
}

// The etched groove: the outer ring sunken (dark top and left, light bottom
// and right), the inner ring raised (the other way round), in the palette's
// shadow and light colours, whichever the desktop has.
struct EtchedFrameCase {
    const char* name;
    QColor dark;  // invalid: the desktop's own
    QColor light;
};

class PriceCellFrameTest : public DrawnControlsTest, public testing::WithParamInterface<EtchedFrameCase> {};

TEST_P(PriceCellFrameTest, IsAnEtchedGrooveInTheShadowAndLightColours)
{
    const EtchedFrameCase& c = GetParam();
    auto* cell = new PriceCell(host_.get());
    cell->setGeometry(10, 10, 70, 23);
    if (c.dark.isValid()) {
        QPalette colours = cell->palette();
        colours.setColor(QPalette::Dark, c.dark);
        colours.setColor(QPalette::Light, c.light);
        colours.setColor(QPalette::Shadow, Qt::magenta);
        colours.setColor(QPalette::Midlight, Qt::cyan);
        cell->setPalette(colours);
    }
    cell->setText(QString());
    Show();
    const QRgb dark = cell->palette().color(QPalette::Dark).rgb();
    const QRgb light = cell->palette().color(QPalette::Light).rgb();
    ASSERT_NE(dark, light);

    const QImage image = Grab(*cell);
    const int right = 69, bottom = 22;
    struct Ring {
        const char* name;
        int inset;
        QRgb topLeft, bottomRight;
    };
    for (const Ring& ring : {Ring{"outer", 0, dark, light}, Ring{"inner", 1, light, dark}}) {
        const int i = ring.inset;
        for (int x : {i + 2, 35, right - i - 2}) {
            EXPECT_EQ(Hex(image.pixel(x, i)), Hex(ring.topLeft)) << ring.name << " top, x " << x;
            EXPECT_EQ(Hex(image.pixel(x, bottom - i)), Hex(ring.bottomRight)) << ring.name << " bottom, x " << x;
        }
        for (int y : {i + 2, 11, bottom - i - 2}) {
            EXPECT_EQ(Hex(image.pixel(i, y)), Hex(ring.topLeft)) << ring.name << " left, y " << y;
            EXPECT_EQ(Hex(image.pixel(right - i, y)), Hex(ring.bottomRight)) << ring.name << " right, y " << y;
        }
    }
    EXPECT_EQ(Hex(image.pixel(2, 2)), Hex(kWhite)) << "background right inside the frame";
    EXPECT_EQ(Hex(image.pixel(right - 2, bottom - 2)), Hex(kWhite)) << "background right inside the frame";
}

// Where the cell fills its frame itself, it must give the pixels of the
// frame Qt draws for the same frame style: every size from the smallest up,
// with and without text, in the desktop's colours and in others.
TEST_F(DrawnControlsTest, CellLooksLikeAFrameDrawnByQtAtEverySize)
{
    QPalette other = host_->palette();
    other.setColor(QPalette::Dark, QColor(90, 20, 20));
    other.setColor(QPalette::Light, QColor(20, 200, 20));
    for (const QPalette& colours : {host_->palette(), other}) {
        for (int width : {3, 4, 5, 6, 7, 23, 70, 301}) {
            for (int height : {3, 4, 5, 6, 9, 23, 100}) {
                for (const char* text : {"", "0", "1.23456", "WWWWWWWWWWWWWWWWWWWWWWWW"}) {
                    PriceCell cell;
                    cell.setPalette(colours);
                    cell.resize(width, height);
                    cell.setText(QString::fromLatin1(text));
                    QLabel framedByQt;
                    framedByQt.setTextFormat(Qt::PlainText);
                    framedByQt.setAlignment(cell.alignment());
                    framedByQt.setFrameStyle(cell.frameStyle());
                    framedByQt.setLineWidth(cell.lineWidth());
                    framedByQt.setMidLineWidth(cell.midLineWidth());
                    framedByQt.setIndent(cell.indent());
                    framedByQt.setFont(cell.font());
                    framedByQt.setPalette(cell.palette());
                    framedByQt.setAutoFillBackground(true);
                    framedByQt.resize(width, height);
                    framedByQt.setText(cell.text());
                    EXPECT_TRUE(Grab(cell) == Grab(framedByQt))
                        << width << " x " << height << ", text \"" << text << "\"";
                }
            }
        }
    }
}

const EtchedFrameCase kEtchedFrames[] = {
    {"DesktopColours", QColor(), QColor()},
    {"OtherColours", QColor(90, 20, 20), QColor(20, 200, 20)},
};

INSTANTIATE_TEST_SUITE_P(Palettes, PriceCellFrameTest, testing::ValuesIn(kEtchedFrames),
                         [](const testing::TestParamInfo<EtchedFrameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
