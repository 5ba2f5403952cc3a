#include "widgets/ChartView.h"

#include <exception>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QStringList>

#include "core/NumberText.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/FlatPainting.h"

namespace {

const QColor kLeftWallColour(255, 255, 128);  // light yellow
const QColor kArrowOutlineColour(128, 128, 128);

QPolygon ToPolygon(const std::vector<vantrel::PixelPoint>& points)
{
    QPolygon polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const vantrel::PixelPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

QPolygon Outline(const vantrel::PixelRect& r)
{
    return QPolygon(
        {QPoint(r.left, r.top), QPoint(r.right, r.top), QPoint(r.right, r.bottom), QPoint(r.left, r.bottom)});
}

// A price as the cells show it; zero, which a cell shows as nothing, is
// read as "0".
QString PriceText(double value)
{
    try {
        const std::string text = vantrel::FormatPrice(value);
        return text.empty() ? QStringLiteral("0") : QString::fromStdString(text);
    } catch (const std::exception&) {
        // Only a signalling NaN cannot be shown.
        return QStringLiteral("NAN");
    }
}

// Screen readers hear the chart's prices; the words are made when they ask.
class AccessibleChartView : public QAccessibleWidget {
public:
    explicit AccessibleChartView(ChartView* view) : QAccessibleWidget(view, QAccessible::Chart) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return ChartView::describe(static_cast<const ChartView*>(widget())->series());
        // Named when asked: a name set on the widget would make this
        // interface at start, whether anyone listens or not.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Price chart");
        return QAccessibleWidget::text(kind);
    }
};

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    InstallAccessibleInterface<ChartView, AccessibleChartView>();
    setAttribute(Qt::WA_OpaquePaintEvent);
    series_.setChangeListener([this] { seriesChanged(); });
}

QString ChartView::describe(const vantrel::ArrowList& arrows)
{
    // The silver arrows form the chain of prices; any other colour is a
    // prediction that continues it.
    QStringList prices;
    QStringList predictions;
    for (const vantrel::Arrow& arrow : arrows.arrows()) {
        if (arrow.colour == vantrel::SeriesColour) {
            if (prices.isEmpty())
                prices << PriceText(arrow.Y);
            prices << PriceText(arrow.EndY);
        } else {
            predictions << PriceText(arrow.EndY);
        }
    }
    QString text = prices.isEmpty() ? QStringLiteral("No prices drawn.")
                                    : QStringLiteral("Prices, oldest first: ") + prices.join(QStringLiteral(", "))
                                          + QStringLiteral(".");
    for (const QString& prediction : predictions)
        text += QStringLiteral(" Prediction: ") + prediction + QStringLiteral(".");
    return text;
}

void ChartView::seriesChanged()
{
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

vantrel::ChartFrame ChartView::frame() const
{
    return vantrel::FrameForSize(width(), height());
}

void ChartView::paintEvent(QPaintEvent*)
{
    const vantrel::ChartFrame box = frame();
    QPainter painter(this);
    // Aliased lines on whole pixels, so each colour lands on exact pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), Qt::white);

    // Every line is one logical pixel wide and covers the pixel right of and
    // below its coordinate. Qt draws a pen of one device pixel there, but
    // centres a wider one on its coordinate: at a higher density everything
    // moves half a logical pixel, the fills too, so that they meet their
    // outlines.
    const qreal toLineCentre = painter.deviceTransform().m11() > 1 ? 0.5 : 0;

    painter.save();
    painter.translate(toLineCentre, toLineCentre);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // At one device pixel per logical pixel the back's outline is its four
    // edges' pixels, filled as rectangles: stroked, its long vertical lines
    // cost as much as the rest of the chart together.
    const vantrel::PixelRect back = box.back();
    if (painter.deviceTransform().type() <= QTransform::TxTranslate && back.right > back.left
        && back.bottom > back.top) {
        const int width = back.right - back.left + 1;
        const int height = back.bottom - back.top + 1;
        painter.fillRect(QRect(back.left, back.top, width, 1), Qt::black);
        painter.fillRect(QRect(back.left, back.bottom, width, 1), Qt::black);
        painter.fillRect(QRect(back.left, back.top, 1, height), Qt::black);
        painter.fillRect(QRect(back.right, back.top, 1, height), Qt::black);
    } else {
        painter.drawPolygon(Outline(back));
    }
    painter.setBrush(kLeftWallColour);
    painter.drawPolygon(ToPolygon(box.leftWall()));
    painter.setBrush(Qt::white);
    painter.drawPolygon(ToPolygon(box.bottomWall()));
    painter.restore();

    const vantrel::ChartRanges ranges = zoom_.shown(vantrel::FiniteRanges(series_));
    const std::vector<vantrel::ArrowShape> shapes = vantrel::ArrowShapes(series_, box, ranges);
    // Without arrows there is nothing to clip, and the clip's region is
    // costly to make.
    if (!shapes.empty()) {
        painter.save();
        // The clip covers whole pixels, so it is set before the move.
        painter.setClipRegion(QRegion(ToPolygon(box.clipRegion())));
        painter.translate(toLineCentre, toLineCentre);
        painter.setPen(QPen(kArrowOutlineColour, 1));
        for (const vantrel::ArrowShape& shape : shapes) {
            painter.setBrush(vantrel::FromPackedColour(shape.fill));
            painter.drawPolygon(ToPolygon(shape.outline));
        }
        painter.restore();
    }

    if (dragging_) {
        // Inverted, so the rectangle shows on any colour under it.
        painter.translate(toLineCentre, toLineCentre);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(QPolygon({pressPoint_, QPoint(dragPoint_.x(), pressPoint_.y()), dragPoint_,
                                      QPoint(pressPoint_.x(), dragPoint_.y())}));
    }
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A drag still going on lost its release somewhere else.
        endDrag();
        const QPoint at = event->position().toPoint();
        if (vantrel::ChartZoom::startsDrag(frame(), {at.x(), at.y()})) {
            dragging_ = true;
            pressPoint_ = dragPoint_ = at;
            // Moves without a button reach only a view that tracks the
            // mouse; during a drag they tell that the button went up unseen.
            setMouseTracking(true);
            update();
        }
    }
    event->accept();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && !(event->buttons() & Qt::LeftButton)) {
        endDrag();
    } else if (dragging_) {
        dragPoint_ = event->position().toPoint();
        update();
    }
    event->accept();
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging_) {
        endDrag();
        const QPoint at = event->position().toPoint();
        const vantrel::PixelPoint press{pressPoint_.x(), pressPoint_.y()};
        // A zoom that changed what is shown is drawn anew.
        if (zoom_.release(frame(), vantrel::FiniteRanges(series_), press, {at.x(), at.y()}))
            update();
    }
    event->accept();
}

void ChartView::hideEvent(QHideEvent* event)
{
    endDrag();
    QWidget::hideEvent(event);
}

bool ChartView::event(QEvent* event)
{
    // A modal window (an error box) takes the mouse along with the input.
    if (event->type() == QEvent::WindowBlocked)
        endDrag();
    return QWidget::event(event);
}

void ChartView::endDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    setMouseTracking(false);
    update();
}
