#pragma once

#include <QLabel>

// One cell of the price ladder: its text, plain, centred at the top inside a
// 2-pixel etched frame.
class PriceCell : public QLabel {
    Q_OBJECT
public:
    explicit PriceCell(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
