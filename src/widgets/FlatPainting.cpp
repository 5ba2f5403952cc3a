/*
 * Paints with filled rectangles only: a vertical gradient laid as full-width horizontal bands that
 * the core computes from the two end colours, and a one-pixel ring, so no pen width or
 * antialiasing shifts an edge.
 */
#include "widgets/FlatPainting.h"

#include <QPainter>

#include "core/VerticalGradient.h"

namespace vantrel {

namespace {

vantrel::Rgb ToRgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

}  // namespace

void FillVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom)
{
    // Each band's top is an offset from rect's top.
    for (const vantrel::GradientBand& band :
         vantrel::VerticalGradientBands(rect.width(), rect.height(), ToRgb(top), ToRgb(bottom))) {
        painter.fillRect(QRect(rect.left(), rect.top() + band.top, rect.width(), band.height),
                         QColor(band.colour.red, band.colour.green, band.colour.blue));
    }
}

void FillRing(QPainter& painter, const QRect& rect, const QColor& colour)
{
    if (rect.isEmpty())
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    // QRect::bottom() and right() are the last row and column inside rect, so the ring stays
    // within it.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

}  // namespace vantrel
