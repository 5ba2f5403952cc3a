#pragma once

#include <QPoint>
#include <QWidget>

#include "core/ArrowList.h"
#include "core/ChartGeometry.h"

// Draws its series, an arrow list, as filled arrows in a shallow
// three-dimensional box, with no axes or labels. Every change of the series
// schedules a repaint. A left-button drag to the right zooms into the dragged
// rectangle, one to the left undoes the zoom.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // The arrows the view draws; it lives as long as the view.
    vantrel::ArrowList& series() { return series_; }
    const vantrel::ArrowList& series() const { return series_; }

    // Where the view shows the data and whether a zoom holds it fixed.
    const vantrel::ChartZoom& zoom() const { return zoom_; }

    // The prices the view draws, told in words for screen readers.
    static QString describe(const vantrel::ArrowList& arrows);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    vantrel::ChartFrame frame() const;
    // Ends a zoom drag, taking its rectangle away. Only a release seen here
    // zooms; a drag whose button went up unseen, whose view hid or whose
    // input a modal window took ends without zooming.
    void endDrag();

    void seriesChanged();

    vantrel::ArrowList series_;
    vantrel::ChartZoom zoom_;
    bool dragging_ = false;
    QPoint pressPoint_;
    QPoint dragPoint_;
};
