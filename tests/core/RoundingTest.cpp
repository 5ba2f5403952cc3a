// The engine's results leaving the 80-bit format for a double.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Errors.h"
#include "core/Rounding.h"

namespace vantrel {
namespace {

// The engine's type, whichever it is here: the checked store to double.
TEST(ExtendedRoundToDouble, RaisesOverflowForAFiniteValueBeyondTheDoubleRange)
{
    const ExtendedPrecisionScope precision;
    const Extended largestDouble = Extended(DBL_MAX);
    EXPECT_EQ(RoundToDouble(largestDouble), DBL_MAX);
    try {
        RoundToDouble(largestDouble * Extended(2));
        FAIL() << "no overflow";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.kind(), FloatingPointError::Kind::Overflow);
    }
    EXPECT_TRUE(std::isinf(RoundToDouble(Extended(std::numeric_limits<double>::infinity()))));
    EXPECT_EQ(RoundToDouble(Extended(DBL_MIN) / Extended(std::uint64_t{1} << 60)), 0.0);
}

}  // namespace
}  // namespace vantrel
