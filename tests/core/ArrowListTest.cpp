#include <gtest/gtest.h>

#include "ArrowList.h"

using namespace vantrel;

TEST(ArrowList, EmptyReportsZero)
{
    ArrowList list;
    EXPECT_EQ(list.MaxY(), 0);
    EXPECT_EQ(list.MinX(), 0);
}
