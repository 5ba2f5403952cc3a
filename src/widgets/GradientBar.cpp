#include "widgets/GradientBar.h"

#include <QPainter>

#include "widgets/FlatPainting.h"

GradientBar::GradientBar(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted, so nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    vantrel::FillVerticalGradient(painter, rect(), Qt::white, QColor(192, 192, 192));
}
