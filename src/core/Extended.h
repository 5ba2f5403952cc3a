#pragma once

// The one name for the 80-bit extended format (64-bit significand, 15-bit
// exponent, round to nearest with ties to even) in which the engine forms its
// intermediate results. Every other file spells it `Extended` and converts
// through the functions below, so that a software type can stand in where
// long double is not that format.

#include <array>
#include <limits>
#include <optional>
#include <string_view>

namespace vantrel {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have the x87 format's 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the x87 format's 15-bit exponent");

// Rounds to the nearest double; a finite value too large for a double raises
// FloatingPointError(Overflow) instead of becoming an infinity.
double RoundToDouble(Extended value);

// The value of (negative ? -1 : 1) x digits x 10^exponent, correctly rounded.
// `digits` is a non-empty run of "0" to "9". Nothing when the magnitude lies
// beyond the Extended range; a magnitude below it gives zero or a subnormal.
std::optional<Extended> ExtendedFromDecimal(bool negative, std::string_view digits, long long exponent);

// A finite value to 18 significant decimal digits, correctly rounded:
// value = digits[0].digits[1..17] x 10^exponent. Zero gives all "0" and
// exponent 0.
struct Decimal18 {
    bool negative = false;
    std::array<char, 18> digits{};
    int exponent = 0;
};
Decimal18 ToDecimal18(Extended value);

}  // namespace vantrel
