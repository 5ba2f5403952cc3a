#pragma once

// The one name for the 80-bit extended format (64-bit significand, 15-bit
// exponent, round to nearest with ties to even) in which the engine forms its
// intermediate results. Every other file spells it `Extended` and converts
// through the functions below, so that a software type can stand in where
// long double is not that format.

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "Decimal18.h"
#include "SoftExtended.h"

// long double is the x87 format with g++ and clang on x86 and x86-64 (Linux,
// the BSDs, MinGW, Intel Macs); with MSVC, on Apple silicon and on 64-bit Arm
// it is not, and the software type (SoftExtended.h) takes its place. Either
// way the decimal conversions are the software type's, exact and the same
// everywhere. VANTREL_SOFT_EXTENDED forces the software type, so that it is
// tested where both exist.
#if !defined(VANTREL_SOFT_EXTENDED) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define VANTREL_NATIVE_EXTENDED 1
#else
#define VANTREL_NATIVE_EXTENDED 0
#endif

namespace vantrel {

#if VANTREL_NATIVE_EXTENDED
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have the x87 format's 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the x87 format's 15-bit exponent");

// The same helpers as SoftExtended.h gives the software type, so that the
// engine reads alike with either.
inline Extended Abs(Extended value) { return std::fabs(value); }
inline bool SignBit(Extended value) { return std::signbit(value); }
inline bool IsNaN(Extended value) { return std::isnan(value); }
inline bool IsInf(Extended value) { return std::isinf(value); }
inline bool IsFinite(Extended value) { return std::isfinite(value); }
#else
using Extended = SoftExtended;
#endif

// Whether Extended is the compiler's own long double.
inline constexpr bool kNativeExtended = VANTREL_NATIVE_EXTENDED != 0;

// Rounds to the nearest double; a finite value too large for a double raises
// FloatingPointError(Overflow) instead of becoming an infinity.
double RoundToDouble(Extended value);

// The nearest whole number, ties to even, in the format itself, so that a
// product that lies close to a half is rounded as formed and not after a
// rounding to double. NaN and infinities come back as they are.
Extended NearestInteger(Extended value);

// The value of (negative ? -1 : 1) x digits x 10^exponent, correctly rounded.
// `digits` is a non-empty run of "0" to "9". Nothing when the magnitude lies
// beyond the Extended range; a magnitude below it gives zero or a subnormal.
std::optional<Extended> ExtendedFromDecimal(bool negative, std::string_view digits, long long exponent);

// A finite value to 18 significant decimal digits, correctly rounded
// (Decimal18.h). Zero gives all "0" and exponent 0.
Decimal18 ToDecimal18(Extended value);

}  // namespace vantrel
