#pragma once

// The one name for the 80-bit extended format (64-bit significand, 15-bit
// exponent) in which the engine forms its intermediate results. Every other
// file spells it `Extended`, so that a different representation can stand in
// where long double is not that format.

#include <limits>

namespace vantrel {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have the x87 format's 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the x87 format's 15-bit exponent");

// Rounds to the nearest double; a finite value too large for a double raises
// FloatingPointError(kOverflow) instead of becoming an infinity.
double RoundToDouble(Extended value);

}  // namespace vantrel
