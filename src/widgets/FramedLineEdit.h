#pragma once

#include <functional>
#include <optional>

#include <QChar>
#include <QLineEdit>

// A single-line edit field with a flat 2-pixel frame, and a filter that sees
// every typed character before the field inserts it: single keys, keys with
// Alt or Meta, and what an input method commits, one character at a time;
// also Enter and Backspace, which then keep their usual meaning. Pasted text
// and the field's shortcuts do not pass the filter. An Enter that passes is
// announced by enterPressed() once the field has handled the key itself.
class FramedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // Given the field's text and the typed character, returns the character
    // to insert, or nothing to withhold it.
    using CharacterFilter = std::function<std::optional<QChar>(const QString& text, QChar typed)>;

    explicit FramedLineEdit(QWidget* parent = nullptr);
    void setCharacterFilter(CharacterFilter filter) { filter_ = std::move(filter); }

    // True while the frame shows dark blue: focused or under the pointer.
    bool frameHighlighted() const { return hasFocus() || pointerOver_; }

Q_SIGNALS:
    void enterPressed();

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

    CharacterFilter filter_;
    bool pointerOver_ = false;
};
