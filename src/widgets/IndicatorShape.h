#pragma once

#include <QColor>
#include <QWidget>

// A rectangle filled with one colour and outlined by a 1-pixel black line.
class IndicatorShape : public QWidget {
    Q_OBJECT
public:
    IndicatorShape(const QColor& fill, QWidget* parent = nullptr);
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};
