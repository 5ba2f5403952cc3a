#pragma once

// Where the engine's results leave the 80-bit format: a double that could not
// hold one is the program's error, never an infinity that goes on silently.

#include "numeric/Extended.h"

namespace vantrel {

// Rounds to the nearest double; a finite value too large for a double raises
// FloatingPointError(Overflow) instead of becoming an infinity. Rounds as
// the control word says: called inside an ExtendedPrecisionScope.
double RoundToDouble(Extended value);

}  // namespace vantrel
