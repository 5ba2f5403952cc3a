#include "widgets/ChartView.h"

#include <QPainter>

ChartView::ChartView(const vantrel::ArrowList& arrows, QWidget* parent) : QWidget(parent), arrows_(arrows) {}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
