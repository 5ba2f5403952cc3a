/*
 * An unsigned integer of any size, held as 32-bit limbs with the least significant first and no
 * zero limb on top, so that zero is the empty vector. Values are built from decimal digits by
 * repeated multiply-and-add, scaled by shifts and powers of ten, and reduced by
 * divideWithSmallQuotient, which leaves the remainder in place and returns the quotient. Every
 * method that can clear the top limb calls trim before it returns, because Compare, bitLength and
 * isPowerOfTwo all read the top limb as the leading one.
 */
#include "numeric/BigUnsigned.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace vantrel {

BigUnsigned::BigUnsigned(std::uint64_t value)
{
    // Zero gets no limbs. The high limb is added only when the upper half is nonzero, so 2^32
    // becomes {0, 1}.
    if (value != 0)
        limbs_.push_back(static_cast<std::uint32_t>(value));
    if ((value >> 32) != 0)
        limbs_.push_back(static_cast<std::uint32_t>(value >> 32));
}

BigUnsigned BigUnsigned::fromDecimalDigits(std::string_view digits)
{
    BigUnsigned result;
    result.limbs_.reserve(digits.size() / 9 + 1);
    // Nine digits at a time always fit one 32-bit limb.
    std::size_t chunk = digits.size() % 9;
    if (chunk == 0)
        chunk = 9;
    while (!digits.empty()) {
        std::uint32_t value = 0;
        std::uint32_t scale = 1;
        for (std::size_t i = 0; i < chunk; ++i) {
            value = value * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            scale *= 10;
        }
        // Starting from zero this works too: the empty loop leaves the addend as the carry, which
        // becomes the first limb.
        result.multiplySmall(scale, value);
        digits.remove_prefix(chunk);
        chunk = 9;
    }
    return result;
}

std::size_t BigUnsigned::bitLength() const
{
    if (limbs_.empty())
        return 0;
    // For example, limbs {5, 1} give 64 - 31 = 33 bits.
    return limbs_.size() * 32 - static_cast<std::size_t>(std::countl_zero(limbs_.back()));
}

void BigUnsigned::multiplySmall(std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
        // This cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 is at most 2^64 - 2^32.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
}

void BigUnsigned::multiplyByPowerOfTen(std::size_t power)
{
    constexpr std::uint32_t kTenToTheNinth = 1000000000;
    // 10^9 is the largest power of ten that fits a uint32, so what remains is below 9 and rest is
    // at most 10^8.
    for (; power >= 9; power -= 9)
        multiplySmall(kTenToTheNinth);
    std::uint32_t rest = 1;
    for (; power > 0; --power)
        rest *= 10;
    if (rest != 1)
        multiplySmall(rest);
}

void BigUnsigned::shiftLeft(std::size_t bits)
{
    if (limbs_.empty())
        return;
    const std::size_t wholeLimbs = bits / 32;
    const unsigned partBits = static_cast<unsigned>(bits % 32);
    // A shift by 32 would be undefined, so a whole-limb shift skips this step and only inserts
    // zero limbs.
    if (partBits != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - partBits);
            limb = (limb << partBits) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
    // Whole limbs go in at the bottom as zeros, so the top limb stays nonzero.
    limbs_.insert(limbs_.begin(), wholeLimbs, 0);
}

void BigUnsigned::shiftRightOne()
{
    std::uint32_t carry = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint32_t next = limbs_[i] << 31;
        limbs_[i] = (limbs_[i] >> 1) | carry;
        carry = next;
    }
    trim();
}

int Compare(const BigUnsigned& left, const BigUnsigned& right)
{
    if (left.limbs_.size() != right.limbs_.size())
        return left.limbs_.size() < right.limbs_.size() ? -1 : 1;
    // Equal limb counts hold only because both values are trimmed; the first differing limb from
    // the top then decides the order.
    for (std::size_t i = left.limbs_.size(); i-- > 0;) {
        if (left.limbs_[i] != right.limbs_[i])
            return left.limbs_[i] < right.limbs_[i] ? -1 : 1;
    }
    return 0;
}

void BigUnsigned::subtract(const BigUnsigned& smaller)
{
    assert(Compare(*this, smaller) >= 0);
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // The subtrahend can reach 2^32, so it is held in 64 bits. Wrapping the difference back to
        // 32 bits gives the correct limb.
        const std::uint64_t subtrahend = (i < smaller.limbs_.size() ? smaller.limbs_[i] : 0) + borrow;
        borrow = limbs_[i] < subtrahend ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - subtrahend);
        // Past the end of the smaller value, with no borrow left, the remaining limbs cannot
        // change.
        if (borrow == 0 && i >= smaller.limbs_.size())
            break;
    }
    trim();
}

void BigUnsigned::trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

BigUnsigned::Quotient BigUnsigned::divideWithSmallQuotient(const BigUnsigned& divisor)
{
    assert(!divisor.isZero());
    Quotient quotient{0, 0};
    const std::size_t length = bitLength();
    const std::size_t divisorLength = divisor.bitLength();
    if (length < divisorLength)
        return quotient;
    // Schoolbook binary division, one quotient bit per step: only the few
    // steps of the quotient's length, never one per bit of the dividend.
    std::size_t bit = length - divisorLength;
    assert(bit < 128);
    // Single-limb divisors and powers of two take direct paths before any shifted copy is built.
    if (divisor.limbs_.size() == 1)
        return divideBySmall(divisor.limbs_[0]);
    if (divisor.isPowerOfTwo())
        return divideByPowerOfTwo(divisorLength - 1);
    BigUnsigned shifted = divisor;
    shifted.shiftLeft(bit);
    for (;;) {
        if (Compare(*this, shifted) >= 0) {
            subtract(shifted);
            if (bit >= 64)
                quotient.high |= std::uint64_t{1} << (bit - 64);
            else
                quotient.low |= std::uint64_t{1} << bit;
        }
        if (bit == 0)
            break;
        --bit;
        shifted.shiftRightOne();
    }
    return quotient;
}

BigUnsigned::Quotient BigUnsigned::divideBySmall(std::uint32_t divisor)
{
    Quotient quotient{0, 0};
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        // The remainder is below a 32-bit divisor, so this stays within 64 bits and each quotient
        // digit fits 32 bits.
        remainder = (remainder << 32) | limbs_[i];
        const std::uint64_t digit = remainder / divisor;
        remainder %= divisor;
        // The 128-bit quotient moves up one limb for each digit.
        quotient.high = (quotient.high << 32) | (quotient.low >> 32);
        quotient.low = (quotient.low << 32) | digit;
    }
    *this = BigUnsigned(remainder);
    return quotient;
}

bool BigUnsigned::isPowerOfTwo() const
{
    if (limbs_.empty() || !std::has_single_bit(limbs_.back()))
        return false;
    // With the top limb holding a single bit, the value is a power of two only if every lower limb
    // is zero.
    return std::all_of(limbs_.begin(), limbs_.end() - 1, [](std::uint32_t limb) { return limb == 0; });
}

BigUnsigned::Quotient BigUnsigned::divideByPowerOfTwo(std::size_t power)
{
    // The quotient is the bits from `power` up, at most 128 of them.
    auto bitAt = [this](std::size_t position) -> std::uint64_t {
        const std::size_t limb = position / 32;
        return limb < limbs_.size() ? (limbs_[limb] >> (position % 32)) & 1 : 0;
    };
    Quotient quotient{0, 0};
    for (std::size_t i = 0; i < 64; ++i) {
        quotient.low |= bitAt(power + i) << i;
        quotient.high |= bitAt(power + 64 + i) << i;
    }
    // The remainder is the low `power` bits. With power 40, two limbs are kept and the top one is
    // masked to 8 bits. With fewer limbs than that, the whole value is already below 2^power and
    // is left as it is.
    const std::size_t keptLimbs = (power + 31) / 32;
    if (limbs_.size() > keptLimbs)
        limbs_.resize(keptLimbs);
    if (power % 32 != 0 && limbs_.size() == keptLimbs)
        limbs_.back() &= (std::uint32_t{1} << (power % 32)) - 1;
    trim();
    return quotient;
}

}  // namespace vantrel
