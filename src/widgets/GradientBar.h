#pragma once

#include <QWidget>

// The footer bar: one vertical gradient from white to silver, nothing else.
class GradientBar : public QWidget {
    Q_OBJECT
public:
    explicit GradientBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
