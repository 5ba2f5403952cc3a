#pragma once

#include <QLabel>

// One cell of the price ladder: its text, plain, centred at the top inside a
// 2-pixel etched frame.
class PriceCell : public QLabel {
    Q_OBJECT
public:
    explicit PriceCell(QWidget* parent = nullptr);

    // What screen readers hear as the cell's description, handed to them
    // only when they ask: set as the accessible description, it would make
    // the cell's accessible interface at once, whether anyone listens or not.
    void setDescription(const QString& description) { description_ = description; }
    const QString& description() const { return description_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString description_;
};
