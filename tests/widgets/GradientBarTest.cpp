// The footer bar's gradient.

#include <gtest/gtest.h>

#include <QImage>

#include "DrawnControls.h"
#include "widgets/GradientBar.h"

using testing_support::Grab;
using testing_support::Hex;
using testing_support::kSilver;
using testing_support::kWhite;

namespace {

// The 400 by 25 bar is sampled in three columns at rows 0, 12, 23 and 24. It must read white, 223
// gray, 195 gray and then silver, so the gradient runs the full height with no border line in any
// column.
TEST_F(DrawnControlsTest, FooterBarIsOneGradientWhiteToSilver)
{
    auto* bar = new GradientBar(host_.get());
    bar->setGeometry(0, 175, 400, 25);
    Show();
    const QImage image = Grab(*bar);
    for (int x : {0, 200, 399}) {
        EXPECT_EQ(Hex(image.pixel(x, 0)), Hex(kWhite));
        EXPECT_EQ(Hex(image.pixel(x, 12)), Hex(qRgb(223, 223, 223)));
        EXPECT_EQ(Hex(image.pixel(x, 23)), Hex(qRgb(195, 195, 195)));
        EXPECT_EQ(Hex(image.pixel(x, 24)), Hex(kSilver)) << "no border line";
    }
}

}  // namespace
