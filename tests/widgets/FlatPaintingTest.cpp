// The flat outlines the drawn controls share, at any density.

#include <gtest/gtest.h>

#include <QImage>

#include "DrawnControls.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"

using testing_support::Hex;
using testing_support::kGray;
using testing_support::kWhite;

namespace {

// At 125 % the outlines must still reach the outermost device pixels: drawn
// in logical pixels, nothing falls off the right or bottom edge.
TEST_F(DrawnControlsTest, OutlinesStayWholeAtAFractionalDensity)
{
    auto* shape = new IndicatorShape(QColor(0, 255, 0), host_.get());
    shape->setGeometry(10, 10, 136, 24);
    auto* button = new GradientButton(QStringLiteral("Add"), host_.get());
    button->setGeometry(10, 40, 76, 24);
    Show();
    for (QWidget* widget : {static_cast<QWidget*>(shape), static_cast<QWidget*>(button)}) {
        QImage image(widget->size() * 5 / 4, QImage::Format_RGB32);
        image.setDevicePixelRatio(1.25);
        image.fill(Qt::red);
        widget->render(&image);
        const int right = image.width() - 1, bottom = image.height() - 1;
        if (widget == shape) {
            for (QPoint p : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom),
                             QPoint(right, bottom / 2), QPoint(right / 2, bottom)})
                EXPECT_EQ(Hex(image.pixel(p)), Hex(qRgb(0, 0, 0))) << "outline at " << p.x() << ',' << p.y();
            EXPECT_EQ(Hex(image.pixel(right - 2, bottom / 2)), Hex(qRgb(0, 255, 0)));
        } else {
            for (int x : {0, right / 2, right})
                EXPECT_EQ(Hex(image.pixel(x, bottom)), Hex(kGray)) << "bottom line at " << x;
            EXPECT_EQ(Hex(image.pixel(right, 0)), Hex(kWhite));
        }
    }
}

}  // namespace
