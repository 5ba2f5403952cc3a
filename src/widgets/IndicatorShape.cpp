#include "widgets/IndicatorShape.h"

#include <QPainter>

IndicatorShape::IndicatorShape(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void IndicatorShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
