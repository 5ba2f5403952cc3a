#pragma once

#include <QAbstractButton>

// A push button painted as a vertical gradient that reacts to the mouse only:
// it never takes the keyboard focus, shows itself pressed while any mouse
// button that went down on it is held, and clicks on a left-button release
// over it.
class GradientButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GradientButton(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // What the button shows now; public so that its look can be checked.
    enum class Look { Normal, Hot, Pressed };
    Look look() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Qt::MouseButtons heldButtons_;  // the buttons that went down on this button and are still held
    bool pointerOver_ = false;
};
