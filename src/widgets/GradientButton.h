#pragma once

#include <QAbstractButton>

// A push button painted as a vertical gradient that reacts to the mouse only:
// it never takes the keyboard focus, and it clicks on a left-button release
// over it.
class GradientButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GradientButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
