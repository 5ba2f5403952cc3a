/*
 * Shows a tooltip-styled label in a window of its own below an anchor; a single-shot timer,
 * restarted by each showBelow, hides it.
 */
#include "widgets/PassingTip.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

PassingTip::PassingTip(QWidget* anchor) : QLabel(anchor, Qt::ToolTip | Qt::BypassGraphicsProxyWidget), anchor_(anchor)
{
    setTextFormat(Qt::PlainText);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setAttribute(Qt::WA_ShowWithoutActivating);
    goes_.setSingleShot(true);
    connect(&goes_, &QTimer::timeout, this, &QWidget::hide);
}

void PassingTip::showBelow(const QString& text)
{
    setText(text);
    adjustSize();
    // Two pixels below the anchor, in global coordinates, since the tip is its own window.
    move(anchor_->mapToGlobal(QPoint(0, anchor_->height() + 2)));
    show();
    raise();
    goes_.start(kShownForMs);
}

void PassingTip::paintEvent(QPaintEvent* event)
{
    {
        // The panel's painter ends with this scope before the label paints its text over the
        // panel.
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    }
    QLabel::paintEvent(event);
}
