#pragma once

#include <functional>
#include <optional>

#include <QChar>
#include <QClipboard>
#include <QLineEdit>

class PassingTip;
class SpokenNotice;

// A single-line edit field with a flat 2-pixel frame, and a filter that sees
// every typed character before the field inserts it: single keys, keys with
// Alt or Meta, and what an input method commits, one character at a time;
// also Enter and Backspace, which then keep their usual meaning. Pasted text
// and the field's shortcuts do not pass the filter. An Enter that passes is
// announced by enterPressed() once the field has handled the key itself.
// A paste (keys, menu, middle button) goes through the paste filter where
// there is one, and goes in as it stands otherwise.
class FramedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // Given the field's text and the typed character, returns the character
    // to insert, or nothing to withhold it.
    using CharacterFilter = std::function<std::optional<QChar>(const QString& text, QChar typed)>;

    // Given the pasted text, returns the text to insert, or nothing when the
    // paste has been dealt with otherwise.
    using PasteFilter = std::function<std::optional<QString>(const QString& pasted)>;

    explicit FramedLineEdit(QWidget* parent = nullptr);
    void setCharacterFilter(CharacterFilter filter) { filter_ = std::move(filter); }
    void setPasteFilter(PasteFilter filter) { pasteFilter_ = std::move(filter); }

    // The text a typed character joins: the field's text without the
    // selected part, which the character replaces.
    QString textAroundSelection() const;

    // Has screen readers say what became of the field's text.
    void tellScreenReaders(const QString& message);
    // Shows a short text under the field for a few seconds, or until the
    // field's text is edited.
    void showTip(const QString& text);
    // The tip, once shown; it may have gone since.
    PassingTip* tip() const { return tip_; }

    // True while the frame shows dark blue: focused or under the pointer.
    bool frameHighlighted() const { return hasFocus() || pointerOver_; }

Q_SIGNALS:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void typeCharacters(const QString& text);
    // Pastes the clipboard's or the selection's text, through the paste
    // filter. Unlike the line edit's own paste, it is one undo step with what
    // was typed just before it.
    void pasteText(QClipboard::Mode mode);

    CharacterFilter filter_;
    PasteFilter pasteFilter_;
    SpokenNotice* notice_ = nullptr;
    PassingTip* tip_ = nullptr;
    bool pointerOver_ = false;
};
