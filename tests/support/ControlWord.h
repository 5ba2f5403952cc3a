#pragma once

// The x87 control and status words as the tests read and set them, where the
// compiler's long double is computed on the x87 unit.

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VANTREL_TEST_X87 1

namespace testing_support {

inline std::uint16_t ControlWord()
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void SetControlWord(std::uint16_t word)
{
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

inline std::uint16_t StatusWord()
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstsw %0" : "=m"(word));
    return word;
}

inline constexpr std::uint16_t kDefaultWord = 0x037F;  // as the C runtime starts the main thread

}  // namespace testing_support

#else
#define VANTREL_TEST_X87 0
#endif
