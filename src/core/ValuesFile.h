#pragma once

// How the ten prices lie in the values file: 80 bytes, the ten doubles as
// little-endian IEEE-754, newest first, with no header. Where the file lies
// is ValuesPlace.h's; reading and writing it is the platform layer's job.

#include <array>
#include <cstddef>
#include <span>

#include "core/Ladder.h"

namespace vantrel {

inline constexpr std::size_t kValuesFileSize = kLadderSize * sizeof(double);
static_assert(kValuesFileSize == 80,
              "users' files hold ten prices: another ladder size needs a new file format "
              "(see kLadderSize)");

using ValuesRecord = std::array<unsigned char, kValuesFileSize>;

// Bit for bit: nothing is converted, rounded or checked.
ValuesRecord EncodeValues(const Prices& prices);

// At most the first 80 bytes; bytes that a short file lacks stay zero, also
// inside a value cut in the middle.
Prices DecodeValues(std::span<const unsigned char> bytes);

}  // namespace vantrel
