#pragma once

#include <functional>

#include <QLineEdit>

// A single-line edit field with a flat 2-pixel frame, and a hook that sees
// every typed character before the field inserts it: single keys, keys with
// Alt or Meta, and what an input method commits, one character at a time.
// Pasted text and the field's shortcuts do not pass the hook.
class FramedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // The handler may replace the character or set it to 0 to withhold it.
    using KeyPressHandler = std::function<void(QObject* sender, char& key)>;

    explicit FramedLineEdit(QWidget* parent = nullptr);
    void setKeyPressHandler(KeyPressHandler handler) { keyPressHandler_ = std::move(handler); }

    // True while the frame shows dark blue: focused or under the pointer.
    bool frameHighlighted() const { return hasFocus() || pointerOver_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void typeCharacters(const QString& text);

    KeyPressHandler keyPressHandler_;
    bool pointerOver_ = false;
};
