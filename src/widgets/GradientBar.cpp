#include "widgets/GradientBar.h"

#include <QPainter>

GradientBar::GradientBar(QWidget* parent) : QWidget(parent) {}

void GradientBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
}
