#pragma once

#include <array>
#include <string>

namespace vantrel {

// `count` Calculates over a ladder filled with `texts`, newest last; the
// ladder is filled on the first call only.
void RunCalculates(const std::array<std::string, 10>& texts, int count);

}  // namespace vantrel
