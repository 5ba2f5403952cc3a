#include "widgets/FramedLineEdit.h"

#include <limits>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

#include "Fonts.h"
#include "widgets/FlatPainting.h"

namespace {

const QColor kIdleOuterRing(128, 128, 128);
const QColor kHighlightRing(0, 56, 115);

// The flat frame is two 1-pixel rings; the text stays inside them.
constexpr int kFrameWidth = 2;

// Whether the line edit would insert the key's text: everything with
// printable text except the Ctrl and Ctrl+Shift shortcuts. Alt, AltGr and
// Meta combinations still type their character on many desktops.
bool InsertsText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar first = text.front();
    return first.isPrint() || first.isHighSurrogate() || first.category() == QChar::Other_Format
        || first.category() == QChar::Other_PrivateUse;
}

}  // namespace

FramedLineEdit::FramedLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // The style's own frame differs from desktop to desktop; this field draws
    // its flat one itself and keeps the text clear of it.
    setFrame(false);
    setTextMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    setFont(PixelFont(kTahoma, 11));
    // No limit on the text's length: a long paste reaches the ladder whole,
    // not cut at the line edit's default of 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void FramedLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Only typed characters go through the hook: keys without text and the
    // field's shortcuts (Ctrl+C, Delete, arrows...) keep their usual meaning.
    const QString text = event->text();
    const bool enterOrBackspace =
        (text == u"\r" || text == u"\b") && !(event->modifiers() & Qt::ControlModifier);
    if (!keyPressHandler_ || !(enterOrBackspace || InsertsText(*event))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (text.size() != 1) {
        typeCharacters(text);
        event->accept();
        return;
    }
    const char16_t typed = text.front().unicode();
    // The hook takes 8-bit characters; anything beyond them can never be a
    // digit or a separator, so it is withheld like any other letter.
    if (typed > 0xFF) {
        event->accept();
        return;
    }
    char key = static_cast<char>(typed);
    keyPressHandler_(this, key);
    if (key == 0) {
        event->accept();
        return;
    }
    if (static_cast<unsigned char>(key) == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(),
                       QString(QChar(char16_t(static_cast<unsigned char>(key)))), event->isAutoRepeat());
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void FramedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method or a compose sequence commits is typed text too.
    if (!keyPressHandler_ || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent uncommitted(event->preeditString(), event->attributes());
    uncommitted.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&uncommitted);
    typeCharacters(event->commitString());
    event->accept();
}

void FramedLineEdit::typeCharacters(const QString& text)
{
    // One character at a time, as if each had been a key of its own, so the
    // hook always tests the field's text with just that character appended.
    for (const QChar character : text) {
        if (character.unicode() > 0xFF || !character.isPrint())
            continue;
        char key = static_cast<char>(character.unicode());
        keyPressHandler_(this, key);
        if (key != 0)
            insert(QString(QChar(char16_t(static_cast<unsigned char>(key)))));
    }
}

void FramedLineEdit::paintEvent(QPaintEvent* event)
{
    const QColor background = palette().color(QPalette::Base);
    {
        QPainter underlay(this);
        underlay.fillRect(rect(), background);
    }
    QLineEdit::paintEvent(event);

    QPainter painter(this);
    const bool highlighted = frameHighlighted();
    FillRing(painter, rect(), highlighted ? kHighlightRing : kIdleOuterRing);
    FillRing(painter, rect().adjusted(1, 1, -1, -1), highlighted ? kHighlightRing : background);
}

void FramedLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void FramedLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void FramedLineEdit::enterEvent(QEnterEvent* event)
{
    pointerOver_ = true;
    update();
    QLineEdit::enterEvent(event);
}

void FramedLineEdit::leaveEvent(QEvent* event)
{
    pointerOver_ = false;
    update();
    QLineEdit::leaveEvent(event);
}
