// The pictures of the Help and About windows, shown pixel for pixel as drawn
// for the screen's density.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>

#include "InfoWindows.h"
#include "widgets/LinkLabel.h"
#include "windows/fmAbout.h"

using testing_support::MakeWindow;
using testing_support::Window;
using testing_support::WindowName;

namespace {

// These tests run at the density of the screen they find: at 1 here, and at
// 2 and 3 in the ctest entries pictures_at_2x and pictures_at_3x
// (QT_SCALE_FACTOR). At each density the window shows the picture drawn for
// it pixel for pixel, so nothing is enlarged.

int ScreenDensity()
{
    return qRound(qApp->devicePixelRatio());
}

// The resource drawn for that density: NAME.EXT at 1, NAME@2x.EXT at 2...
QString DrawnFor(QString path, int density)
{
    if (density > 1)
        path.insert(path.lastIndexOf(u'.'), QStringLiteral("@%1x").arg(density));
    return path;
}

const QString kProductPicture = QStringLiteral(":/pictures/ProductPicture.jpg");
const QString kDeveloperLogo = QStringLiteral(":/pictures/DeveloperLogo.png");

class InfoWindowPicture : public testing::TestWithParam<Window> {};

TEST_P(InfoWindowPicture, ProductPictureIsDrawnUnscaledAtItsControlsTopLeft)
{
    const int density = ScreenDensity();
    auto window = MakeWindow(GetParam());
    const QImage picture(DrawnFor(kProductPicture, density));
    ASSERT_EQ(picture.size(), QSize(150, 150) * density);
    const QImage grab = window->grab().toImage();
    ASSERT_EQ(grab.size(), window->size() * density);
    const QImage shown = grab.copy(8 * density, 8 * density, 150 * density, 150 * density);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowPicture, testing::Values(Window::Help, Window::About),
                         [](const auto& info) { return WindowName(info.param); });

TEST(AboutWindow, LogoIsSeeThroughWhereItIsWhiteAndLosesItsLastThreeRows)
{
    const int density = ScreenDensity();
    const QImage logo(DrawnFor(kDeveloperLogo, density));
    ASSERT_EQ(logo.size(), QSize(200, 85) * density);
    EXPECT_FALSE(logo.hasAlphaChannel());
    const QColor key = logo.pixelColor(0, logo.height() - 1);
    ASSERT_EQ(key, QColor(Qt::white));

    // Over a background that is not white, white logo pixels must show it.
    TfmAbout about;
    const QColor background(255, 0, 255);
    QPalette colours = about.palette();
    colours.setColor(QPalette::Window, background);
    about.setPalette(colours);
    const QImage shown = about.grab().toImage();
    const QPoint origin = about.Image1->geometry().topLeft() * density;
    const int shownRows = 82 * density;

    int seeThrough = 0, drawn = 0, wrong = 0;
    for (int y = 0; y < shownRows; ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QColor expected = logo.pixelColor(x, y) == key ? background : logo.pixelColor(x, y);
            (expected == background ? seeThrough : drawn)++;
            if (shown.pixelColor(origin + QPoint(x, y)) != expected)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(seeThrough, 1000);
    EXPECT_GT(drawn, 1000);

    // The artwork reaches into the last three rows, and none of it is drawn.
    int artInLastRows = 0, drawnBelow = 0;
    for (int y = shownRows; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            artInLastRows += logo.pixelColor(x, y) != key;
            drawnBelow += shown.pixelColor(origin + QPoint(x, y)) != background;
        }
    }
    EXPECT_GT(artInLastRows, 0);
    EXPECT_EQ(drawnBelow, 0);
}

// The pictures for denser screens are the same drawings as the ones at 1,
// drawn larger: made smaller again, they differ from those by no more than
// the smoothing does, and they are not enlarged copies, which would add no
// detail to the small picture.
TEST(Pictures, EachDensityHasTheSameDrawingWithMoreDetail)
{
    for (const QString& path : {kProductPicture, kDeveloperLogo}) {
        const QImage small = QImage(path).convertToFormat(QImage::Format_RGB32);
        for (int density : {2, 3}) {
            SCOPED_TRACE((DrawnFor(path, density)).toStdString());
            const QImage large = QImage(DrawnFor(path, density)).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(large.size(), small.size() * density);
            const QImage reduced = large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage enlarged = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double reducedOff = 0, enlargedOff = 0;
            for (int y = 0; y < large.height(); ++y) {
                for (int x = 0; x < large.width(); ++x) {
                    const QRgb a = large.pixel(x, y), b = enlarged.pixel(x, y);
                    enlargedOff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                   + std::abs(qBlue(a) - qBlue(b));
                    if (x < small.width() && y < small.height()) {
                        const QRgb c = reduced.pixel(x, y), d = small.pixel(x, y);
                        reducedOff += std::abs(qRed(c) - qRed(d)) + std::abs(qGreen(c) - qGreen(d))
                                      + std::abs(qBlue(c) - qBlue(d));
                    }
                }
            }
            const double perReducedPixel = reducedOff / (3.0 * small.width() * small.height());
            const double perLargePixel = enlargedOff / (3.0 * large.width() * large.height());
            EXPECT_LT(perReducedPixel, 6.0) << "not the same drawing";
            EXPECT_GT(perLargePixel, 1.0) << "an enlarged copy of the small picture";
        }
    }
}

}  // namespace
