/*
 * Rounds an Extended to the nearest double; only a finite value that rounds to infinity raises
 * FloatingPointError(Overflow).
 */
#include "core/Rounding.h"

#include <cmath>

#include "core/Errors.h"

namespace vantrel {

double RoundToDouble(Extended value)
{
    ExtendedPrecisionScope::ExpectHeld();
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !IsInf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return rounded;
}

}  // namespace vantrel
