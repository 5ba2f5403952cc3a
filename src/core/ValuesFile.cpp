/*
 * Turns the ten prices into the 80-byte values record and back, moving each double's bit pattern
 * byte by byte, least significant first, so the layout is little-endian on any host.
 */
#include "core/ValuesFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vantrel {

ValuesRecord EncodeValues(const Prices& prices)
{
    ValuesRecord record{};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(prices[i]);
        for (std::size_t byte = 0; byte < 8; ++byte)
            record[i * 8 + byte] = static_cast<unsigned char>(bits >> (8 * byte));
    }
    return record;
}

Prices DecodeValues(std::span<const unsigned char> bytes)
{
    ValuesRecord record{};
    // A short span fills only the leading bytes; a wholly missing value decodes from zero bits as
    // 0.0.
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    Prices prices{};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        std::uint64_t bits = 0;
        for (std::size_t byte = 0; byte < 8; ++byte)
            bits |= std::uint64_t{record[i * 8 + byte]} << (8 * byte);
        prices[i] = std::bit_cast<double>(bits);
    }
    return prices;
}

}  // namespace vantrel
