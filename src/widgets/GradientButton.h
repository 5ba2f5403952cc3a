#pragma once

#include <QAbstractButton>

// A push button painted as a vertical gradient that reacts to the mouse only:
// it never takes the keyboard focus, shows itself pressed while any mouse
// button that went down on it is held, and clicks on a left-button release
// over it. It looks hot only while the pointer is really over it and its
// window takes input. Screen readers get its caption without the blanks that
// place it.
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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setPointerOver(bool over);
    // Looks at where the pointer is now, for a window that was just shown or
    // has the input back from a modal window.
    void followPointer();
    // The window hid or a modal window took the input: the button no longer
    // has the pointer, nor the mouse buttons held on it.
    void letGo();

    Qt::MouseButtons heldButtons_;  // the buttons that went down on this button and are still held
    bool pointerOver_ = false;
};
