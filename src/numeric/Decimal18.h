#pragma once

#include <array>

namespace vantrel {

// A finite value to 18 significant decimal digits:
// value = digits[0].digits[1..17] x 10^exponent, each digit a character
// "0" to "9". Zero has all "0" and exponent 0.
struct Decimal18 {
    bool negative = false;
    std::array<char, 18> digits{};
    int exponent = 0;
};

}  // namespace vantrel
