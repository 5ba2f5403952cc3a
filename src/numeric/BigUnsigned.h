#pragma once

// An unsigned integer of any size, just enough for exact conversions between
// decimal texts and binary floating point: building from digits, scaling by
// powers of two and ten, and a division whose quotient is known to be small.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // `digits` holds only "0" to "9".
    static BigUnsigned fromDecimalDigits(std::string_view digits);

    bool isZero() const { return limbs_.empty(); }
    std::size_t bitLength() const;

    void shiftLeft(std::size_t bits);
    void multiplyByPowerOfTen(std::size_t power);

    friend int Compare(const BigUnsigned& left, const BigUnsigned& right);

    // Divides in place, leaving the remainder, and returns the quotient,
    // which the caller knows to be below 2^128, as {high, low} words.
    struct Quotient {
        std::uint64_t high;
        std::uint64_t low;
    };
    Quotient divideWithSmallQuotient(const BigUnsigned& divisor);

private:
    Quotient divideBySmall(std::uint32_t divisor);
    Quotient divideByPowerOfTwo(std::size_t power);
    bool isPowerOfTwo() const;
    void multiplySmall(std::uint32_t factor, std::uint32_t addend = 0);
    void shiftRightOne();
    void subtract(const BigUnsigned& smaller);
    void trim();

    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limb
};

}  // namespace vantrel
