// The signal's indicator shape.

#include <gtest/gtest.h>

#include <QImage>

#include "DrawnControls.h"
#include "widgets/IndicatorShape.h"

using testing_support::Grab;
using testing_support::Hex;

namespace {

TEST_F(DrawnControlsTest, IndicatorIsFilledWithAOnePixelBlackOutline)
{
    // The shape is created with host_ as its Qt parent, so the fixture's host owns and deletes it
    // and the test does not.
    auto* shape = new IndicatorShape(QColor(255, 255, 0), host_.get());
    shape->setGeometry(10, 10, 138, 25);
    Show();
    const QImage image = Grab(*shape);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb yellow = qRgb(255, 255, 0);
    // The shape is 138 by 25, so columns run 0 to 137 and rows 0 to 24: these points are the four
    // corners and the midpoints of each edge (x 69, y 12), all on the outermost ring.
    for (QPoint outline : {QPoint(0, 0), QPoint(137, 0), QPoint(0, 24), QPoint(137, 24), QPoint(69, 0), QPoint(69, 24),
                           QPoint(0, 12), QPoint(137, 12)})
        EXPECT_EQ(Hex(image.pixel(outline)), Hex(black)) << outline.x() << ',' << outline.y();
    // These points sit one pixel inside the ring or at its centre, so yellow here shows the
    // outline is exactly one pixel thick.
    for (QPoint fill : {QPoint(1, 1), QPoint(136, 23), QPoint(69, 12), QPoint(1, 12), QPoint(69, 23)})
        EXPECT_EQ(Hex(image.pixel(fill)), Hex(yellow)) << fill.x() << ',' << fill.y();
}

}  // namespace
