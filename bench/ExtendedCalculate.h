#pragma once

#include <array>
#include <string>

namespace vantrel {

// The ladder every Calculate benchmark works on: mixed currency prices,
// oldest first.
inline const std::array<std::string, 10> kBenchLadder = {"1.08452", "1.0851",  "1.08397", "1.08466", "1.0839",
                                                         "1.08521", "1.08433", "1.0848",  "1.08377", "1.08505"};

// `count` Calculates over a ladder filled with `texts`, newest last; the
// ladder is filled on the first call only.
void RunCalculates(const std::array<std::string, 10>& texts, int count);

}  // namespace vantrel
