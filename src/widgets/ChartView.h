#pragma once

#include <QWidget>

#include "ArrowList.h"

// Draws an arrow list in a shallow three-dimensional box; the list belongs to
// the caller and must outlive the view.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(const vantrel::ArrowList& arrows, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const vantrel::ArrowList& arrows_;
};
