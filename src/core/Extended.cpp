#include "Extended.h"

#include <cmath>

#include "Errors.h"

namespace vantrel {

double RoundToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value))
        throw FloatingPointError(FloatingPointError::Kind::Overflow);
    return rounded;
}

}  // namespace vantrel
