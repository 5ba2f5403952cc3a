#pragma once

// Painting shared by the drawn controls. Everything is laid out in whole
// logical pixels and filled as rectangles, so that lines stay whole and
// bands meet without gaps at any screen density.

#include <QColor>
#include <QRect>

#include "core/ArrowList.h"

class QPainter;

namespace vantrel {

// The vertical gradient of the buttons and the footer bar over rect.
void FillVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom);

// A 1-pixel ring along the outermost pixels of rect.
void FillRing(QPainter& painter, const QRect& rect, const QColor& colour);

// A colour packed as 0x00BBGGRR, as the engine keeps them.
inline QColor FromPackedColour(PackedColour colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

}  // namespace vantrel
