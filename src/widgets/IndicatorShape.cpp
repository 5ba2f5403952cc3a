/*
 * Fills the whole widget with its one colour, then rings the edge in black, so painting is opaque.
 */
#include "widgets/IndicatorShape.h"

#include <QPainter>

#include "widgets/FlatPainting.h"

IndicatorShape::IndicatorShape(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void IndicatorShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    vantrel::FillRing(painter, rect(), Qt::black);
}
