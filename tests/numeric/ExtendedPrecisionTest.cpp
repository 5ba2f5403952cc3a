// The type the engine computes in is the one each platform calls for, and
// the precision scope gives the engine its own x87 control word whatever
// the caller's.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ControlWord.h"
#include "numeric/Extended.h"

namespace vantrel {
namespace {

// Decided by processor and compiler alone, apart from the format tests that
// pick the type in Extended.h.
enum class ExpectedType { Native, Software, Unknown };
#if defined(VANTREL_SOFT_EXTENDED)
constexpr ExpectedType kExpectedType = ExpectedType::Software;  // forced by the build
#elif defined(_MSC_VER) || defined(__aarch64__) || defined(__arm__)
constexpr ExpectedType kExpectedType = ExpectedType::Software;
#elif (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
constexpr ExpectedType kExpectedType = ExpectedType::Native;
#else
constexpr ExpectedType kExpectedType = ExpectedType::Unknown;
#endif

TEST(ExtendedType, IsTheOneThisPlatformCallsFor)
{
    if (kExpectedType == ExpectedType::Unknown)
        GTEST_SKIP() << "no expectation for this platform";
    EXPECT_EQ(kNativeExtended, kExpectedType == ExpectedType::Native);
    EXPECT_EQ(std::numeric_limits<Extended>::digits, 64);
    EXPECT_EQ(std::numeric_limits<Extended>::max_exponent, 16384);
}

#if VANTREL_TEST_X87

using testing_support::ControlWord;
using testing_support::SetControlWord;
using testing_support::StatusWord;
using testing_support::kDefaultWord;

TEST(ExtendedPrecisionScope, SetsTheEngineWordAndKeepsTheCallersFlags)
{
    if (!VANTREL_X87_CONTROL_WORD)
        GTEST_SKIP() << "the software type has no control word to set";
    SetControlWord(0x027F);
    volatile long double third = 1;
    third = third / 3;  // raises the inexact flag under the caller's word
    const std::uint16_t callerFlags = StatusWord() & 0x3F;
    {
        const ExtendedPrecisionScope outer;
        {
            const ExtendedPrecisionScope inner;
            EXPECT_EQ(ControlWord() & 0x0F3F, 0x033F);
        }
        EXPECT_EQ(ControlWord() & 0x0F3F, 0x033F);
    }
    EXPECT_EQ(ControlWord(), 0x027F);
    EXPECT_EQ(StatusWord() & 0x3F, callerFlags);
    SetControlWord(kDefaultWord);
}

#endif

}  // namespace
}  // namespace vantrel
