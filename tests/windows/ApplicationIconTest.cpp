// The program's icon at each window size and screen density.

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QIcon>
#include <QImage>

#include "windows/ApplicationIcon.h"

using vantrel::ApplicationIcon;

namespace {

TEST(ApplicationIconTest, HasTheWindowSizes)
{
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
}

// At the screen's density (1 here, 2 and 3 in the ctest entries
// pictures_at_2x and pictures_at_3x) each window size of the icon is the file
// drawn at that many pixels, never a smaller one enlarged; fractional
// densities take the next whole one.
TEST(ApplicationIconTest, EachWindowSizeIsDrawnForTheScreensDensity)
{
    const qreal ratio = qApp->devicePixelRatio();
    for (const qreal asked : {ratio, ratio - 0.5}) {
        if (asked < 1)
            continue;
        const int density = int(std::ceil(asked));
        const QIcon icon = ApplicationIcon(asked);
        for (int size : {16, 24, 32, 48, 64}) {
            SCOPED_TRACE(testing::Message() << size << " at " << asked);
            const QImage drawn(QStringLiteral(":/icons/vantrel-%1.png").arg(size * density));
            ASSERT_EQ(drawn.size(), QSize(size, size) * density);
            QImage shown = icon.pixmap(QSize(size, size), density).toImage();
            EXPECT_EQ(shown.devicePixelRatio(), density);
            shown.setDevicePixelRatio(1);
            // A pixmap keeps its colours premultiplied by their opacity.
            const auto premultiplied = [](const QImage& image) {
                return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            EXPECT_TRUE(premultiplied(shown) == premultiplied(drawn));
        }
    }
}

}  // namespace
