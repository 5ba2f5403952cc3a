#pragma once

// The one name for the 80-bit extended format (64-bit significand, 15-bit
// exponent, round to nearest with ties to even) in which the engine forms its
// intermediate results. Every other file spells it `Extended` and converts
// through the functions below, so that a software type can stand in where
// long double is not that format.

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "numeric/Decimal18.h"
#include "numeric/SoftExtended.h"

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

// On x86 the native type's precision and rounding come from the x87 control
// word, which the engine sets for itself (ExtendedPrecisionScope below).
#if VANTREL_NATIVE_EXTENDED && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VANTREL_X87_CONTROL_WORD 1
#else
#define VANTREL_X87_CONTROL_WORD 0
#endif

namespace vantrel {

#if VANTREL_NATIVE_EXTENDED
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must have the x87 format's 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the x87 format's 15-bit exponent");

// The same helpers as SoftExtended.h gives the software type, so that the
// engine reads alike with either.
inline Extended Abs(Extended value)
{
    return std::fabs(value);
}
inline bool SignBit(Extended value)
{
    return std::signbit(value);
}
inline bool IsNaN(Extended value)
{
    return std::isnan(value);
}
inline bool IsInf(Extended value)
{
    return std::isinf(value);
}
inline bool IsFinite(Extended value)
{
    return std::isfinite(value);
}
#else
using Extended = SoftExtended;
#endif

// Whether Extended is the compiler's own long double.
inline constexpr bool kNativeExtended = VANTREL_NATIVE_EXTENDED != 0;

// The x87 unit rounds every operation to the precision its control word
// holds, and code loaded into the process may have lowered it (a graphics
// runtime sets 24 bits; Windows starts threads that the C runtime did not
// create at 53). Every public entry point of the engine that computes in
// Extended or rounds it to double holds one of these, once, for all its work:
// 64-bit precision, round to nearest, exceptions masked, since the engine
// tests its results itself. The caller's control word comes back at the end,
// without the exceptions raised here that it would trap. Nothing to do where
// Extended is not the x87 long double, and little where the word is already
// right, so nested scopes cost next to nothing. The helpers that such an
// entry calls do not take one of their own: debug builds check there that
// the engine's word is set (ExpectHeld), so that an entry that forgot its
// scope fails the tests run under a foreign word.
class ExtendedPrecisionScope {
public:
#if VANTREL_X87_CONTROL_WORD
    // Exception masks, precision control and rounding control.
    static constexpr std::uint16_t kEngineFields = 0x0F3F;
    // All six exceptions masked, 64-bit precision, round to nearest.
    static constexpr std::uint16_t kEngineSettings = 0x033F;

    ExtendedPrecisionScope() noexcept
    {
        __asm__ volatile("fnstcw %0" : "=m"(callerWord_));
        if ((callerWord_ & kEngineFields) != kEngineSettings)
            Enter();
    }
    ~ExtendedPrecisionScope()
    {
        if ((callerWord_ & kEngineFields) != kEngineSettings)
            Leave();
    }
#else
    ExtendedPrecisionScope() noexcept {}
    ~ExtendedPrecisionScope() {}
#endif
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

    // Whether the control word is the engine's now, as inside a scope;
    // always where there is no control word.
    static bool Held() noexcept
    {
#if VANTREL_X87_CONTROL_WORD
        std::uint16_t word = 0;
        __asm__ volatile("fnstcw %0" : "=m"(word));
        return (word & kEngineFields) == kEngineSettings;
#else
        return true;
#endif
    }

    // Called by the helpers that compute in Extended on behalf of an entry
    // point; checked in debug builds only.
    static void ExpectHeld() noexcept { assert(Held()); }

    // The compiler knows nothing of the control word: arithmetic whose result
    // stays in registers may be moved past the scope's end. A result that
    // leaves the scope other than through a call passes through here, which
    // makes it be formed first.
    template <typename T>
    static T Formed(T value)
    {
        ExpectHeld();
#if VANTREL_X87_CONTROL_WORD
        __asm__ volatile("" : "+m"(value) : : "memory");
#endif
        return value;
    }

private:
#if VANTREL_X87_CONTROL_WORD
    void Enter() noexcept;
    void Leave() noexcept;
    std::uint16_t callerWord_;
#endif
};

// The nearest whole number, ties to even, in the format itself, so that a
// product that lies close to a half is rounded as formed and not after a
// rounding to double. NaN and infinities come back as they are. Called
// inside an ExtendedPrecisionScope.
Extended NearestInteger(Extended value);

// The value of (negative ? -1 : 1) x digits x 10^exponent, correctly rounded.
// `digits` is a non-empty run of "0" to "9". Nothing when the magnitude lies
// beyond the Extended range; a magnitude below it gives zero or a subnormal.
std::optional<Extended> ExtendedFromDecimal(bool negative, std::string_view digits, long long exponent);

// A finite value to 18 significant decimal digits, correctly rounded
// (Decimal18.h). Zero gives all "0" and exponent 0.
Decimal18 ToDecimal18(Extended value);

}  // namespace vantrel
