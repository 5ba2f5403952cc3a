#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace vantrel {

// The pictures and the icon are drawn at one, two and three times their size.
// A screen of that device pixel ratio shows the ones drawn for it, or
// between two densities the next larger ones, made smaller.
inline int ShippedDensity(qreal devicePixelRatio)
{
    return std::clamp(int(std::ceil(devicePixelRatio - 0.01)), 1, 3);
}

}  // namespace vantrel
