#pragma once

// Where the ten prices are kept between runs, and how they lie in the file:
// 80 bytes, the ten doubles as little-endian IEEE-754, newest first, with no
// header. Reading and writing the file itself is the platform layer's job.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/Ladder.h"

namespace vantrel {

inline constexpr std::size_t kValuesFileSize = kLadderSize * sizeof(double);
static_assert(kValuesFileSize == 80,
              "users' files hold ten prices: another ladder size needs a new file format "
              "(see kLadderSize)");

using ValuesRecord = std::array<unsigned char, kValuesFileSize>;

// Characters that end a folder name in an executable's path.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/:";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The executable's path with its extension replaced by ".dat": everything
// from the last "." is cut unless a separator comes after it.
std::string ValuesFilePath(std::string_view executablePath, std::string_view separators = kPathSeparators);

// Bit for bit: nothing is converted, rounded or checked.
ValuesRecord EncodeValues(const Prices& prices);

// At most the first 80 bytes; bytes that a short file lacks stay zero, also
// inside a value cut in the middle.
Prices DecodeValues(std::span<const unsigned char> bytes);

}  // namespace vantrel
