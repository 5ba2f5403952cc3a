/*
 * Checks ArrowList and DrawHistory together. DrawHistory replaces the list's contents with nine
 * arrows that chain ten prices from the oldest to the newest. AppendArrow inserts after the last
 * arrow whose X is not greater and returns the new index, and assign places a whole batch the same
 * way. The extremes span both ends of every arrow. The change listener fires once per operation,
 * whole histories, clears and assignments included, and copies do not carry it.
 */
#include <gtest/gtest.h>

#include "core/ArrowList.h"

using namespace vantrel;

namespace {

// Given newest first: kZigZag[9] is the oldest price and starts arrow 1, and the extremes are
// 1.2350 at index 0 and 1.2300 at index 9.
const Prices kZigZag = {1.2350, 1.2340, 1.2345, 1.2330, 1.2335, 1.2320, 1.2325, 1.2310, 1.2315, 1.2300};

TEST(DrawHistory, ChainsTheTenPricesOldestFirst)
{
    ArrowList arrows;
    DrawHistory(kZigZag, arrows);
    ASSERT_EQ(arrows.size(), 9u);
    for (std::size_t k = 1; k <= 9; ++k) {
        const Arrow& arrow = arrows[k - 1];
        EXPECT_EQ(arrow.X, k);
        // Arrow k runs from price 10 - k to price 9 - k. For k = 1 that is kZigZag[9] = 1.2300 to
        // kZigZag[8] = 1.2315, placed at X 1 to 2.
        EXPECT_EQ(arrow.Y, kZigZag[10 - k]);
        EXPECT_EQ(arrow.EndX, k + 1);
        EXPECT_EQ(arrow.EndY, kZigZag[9 - k]);
        EXPECT_EQ(arrow.colour, SeriesColour);
        // The stored colour stays SeriesColour while shownColour reports 0xC0C0C0. An explicit
        // colour such as 0x00FF00 is shown as given.
        EXPECT_EQ(arrow.shownColour(), 0xC0C0C0u);
        EXPECT_TRUE(arrow.label.empty());
    }
    EXPECT_EQ(arrows.MaxY(), 1.2350);
    EXPECT_EQ(arrows.MinY(), 1.2300);
    // X spans 1 to 10 because the last arrow ends at X = 10.
    EXPECT_EQ(arrows.MinX(), 1);
    EXPECT_EQ(arrows.MaxX(), 10);

    DrawHistory(kZigZag, arrows);  // never accumulates
    EXPECT_EQ(arrows.size(), 9u);
}

TEST(DrawHistory, ZeroPricesGiveFlatArrows)
{
    ArrowList arrows;
    // An all-zero Prices still yields nine arrows, so the count does not depend on the values.
    DrawHistory({}, arrows);
    EXPECT_EQ(arrows.size(), 9u);
    EXPECT_EQ(arrows.MaxY(), 0);
    EXPECT_EQ(arrows.MinY(), 0);
}

TEST(AppendArrow, PlacesByX)
{
    ArrowList arrows;
    DrawHistory(kZigZag, arrows);
    EXPECT_EQ(arrows.AppendArrow(10, 1.235, 11, 1.24, "", 0x00FF00), 9u);  // after the ninth (X = 9)
    EXPECT_EQ(arrows.MaxX(), 11);
    EXPECT_EQ(arrows[9].shownColour(), 0x00FF00u);

    // Trace: X 1..9 sit at indexes 0..8, so the new X = 5 arrow goes after index 4, to 5. The X =
    // 0.5 arrow then shifts every arrow by one, leaving the two X = 5 arrows at 6 and 7 in the
    // final order, colour 1 before colour 3.
    EXPECT_EQ(arrows.AppendArrow(5, 0, 6, 0, "", 1), 5u);    // after the arrow at X = 5
    EXPECT_EQ(arrows.AppendArrow(0.5, 0, 1, 0, "", 2), 0u);  // before everything
    EXPECT_EQ(arrows.AppendArrow(5, 7, 5, 7, "", 3), 7u);    // after both arrows at X = 5
    EXPECT_EQ(arrows[6].colour, 1u);
    EXPECT_EQ(arrows[7].colour, 3u);
}

TEST(Assign, PlacesEachArrowAsAppendArrowWouldInOneChange)
{
    ArrowList arrows;
    arrows.AppendArrow(7, 0, 8, 0, "", 7);
    int changes = 0;
    arrows.setChangeListener([&] { ++changes; });
    // The X order 2, 1, 2 sorts to colour 2, then colours 1 and 3 in their given order.
    const Arrow given[] = {{2, 0, 3, 0, "", 1}, {1, 0, 2, 0, "", 2}, {2, 5, 3, 5, "", 3}};
    arrows.assign(given);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(arrows.size(), 3u) << "the arrows before are gone";
    EXPECT_EQ(arrows[0].colour, 2u);
    EXPECT_EQ(arrows[1].colour, 1u);
    EXPECT_EQ(arrows[2].colour, 3u) << "after the arrow of the same X given before it";
}

TEST(Extremes, RunningMinimumElseMaximum)
{
    ArrowList arrows;
    // An empty list reports 0 for every extreme rather than an infinity.
    EXPECT_EQ(arrows.MaxY(), 0);
    EXPECT_EQ(arrows.MinY(), 0);
    EXPECT_EQ(arrows.MaxX(), 0);
    EXPECT_EQ(arrows.MinX(), 0);

    // Y values 5, 3, 8 and end values 1, 9, 2: each side has its own extremes.
    arrows.AppendArrow(1, 5, 2, 1, "", SeriesColour);
    arrows.AppendArrow(2, 3, 3, 9, "", SeriesColour);
    arrows.AppendArrow(3, 8, 4, 2, "", SeriesColour);
    // Both extremes come from end values (9 of the second arrow, 1 of the first), so MaxY and MinY
    // cover Y and EndY alike.
    EXPECT_EQ(arrows.MaxY(), 9);
    EXPECT_EQ(arrows.MinY(), 1);

    // A falling first value: the minimum moves and the maximum stays the first.
    ArrowList falling;
    falling.AppendArrow(1, 3, 2, 3, "", SeriesColour);
    falling.AppendArrow(2, 2, 3, 2, "", SeriesColour);
    falling.AppendArrow(3, 1, 4, 1, "", SeriesColour);
    EXPECT_EQ(falling.MaxY(), 3);
    EXPECT_EQ(falling.MinY(), 1);
}

TEST(ArrowList, EveryChangeTellsTheListenerOnce)
{
    ArrowList arrows;
    int changes = 0;
    arrows.setChangeListener([&] { ++changes; });
    DrawHistory(kZigZag, arrows);
    EXPECT_EQ(changes, 1) << "a whole history is one change";
    arrows.AppendArrow(10, 1.235, 11, 1.24, "", 0x00FF00);
    EXPECT_EQ(changes, 2);
    arrows.clear();
    EXPECT_EQ(changes, 3);

    // A copy has the arrows but not the listener; assigning one back is one change.
    ArrowList copy = arrows;
    // The counter stays at 3 because the listener did not come with the copy.
    DrawHistory(kZigZag, copy);
    EXPECT_EQ(changes, 3);
    // Assignment keeps the target's own listener and fires it once for the whole replacement.
    arrows = copy;
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(arrows.size(), 9u);
}

}  // namespace
