#include "widgets/FramedLineEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/FlatPainting.h"
#include "widgets/Fonts.h"
#include "widgets/PassingTip.h"
#include "widgets/SpokenNotice.h"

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
    setFont(vantrel::PixelFont(vantrel::kTahoma, 11));
    notice_ = new SpokenNotice(this);
}

void FramedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteText(QClipboard::Clipboard);
        event->accept();
        return;
    }
    // Only typed characters go through the filter: keys without text and the
    // field's shortcuts (Ctrl+C, Delete, arrows...) keep their usual meaning.
    const QString text = event->text();
    const bool withoutCtrl = !(event->modifiers() & Qt::ControlModifier);
    const bool enter = text == u"\r" && withoutCtrl;
    if (filter_ && (enter || (text == u"\b" && withoutCtrl))) {
        // Passed on as keys, so that the field deletes and reports Enter as usual.
        if (filter_(this->text(), text.front()) != text.front()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    } else if (!filter_ || !InsertsText(*event)) {
        QLineEdit::keyPressEvent(event);
    } else {
        typeCharacters(text);
        event->accept();
        return;
    }
    // Whoever listens finds the field as the key left it.
    if (enter)
        Q_EMIT enterPressed();
}

void FramedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method or a compose sequence commits is typed text too.
    if (!filter_ || event->commitString().isEmpty()) {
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
    // filter always sees the field's text as it stands before that character.
    for (const QChar character : text) {
        if (!character.isPrint())
            continue;
        const std::optional<QChar> kept = filter_(this->text(), character);
        if (!kept)
            continue;
        // Typed as a plain key, so that the field treats it as typing: the
        // selection is replaced, the caret shows, undo steps stay as they are.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(*kept));
        QLineEdit::keyPressEvent(&key);
    }
}

QString FramedLineEdit::textAroundSelection() const
{
    QString kept = text();
    if (hasSelectedText())
        kept.remove(selectionStart(), selectionLength());
    return kept;
}

void FramedLineEdit::tellScreenReaders(const QString& message)
{
    notice_->say(message);
}

void FramedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection where the desktop has one.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteText(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FramedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste, known by its caption in the desktop's language, pastes
    // as the keys do.
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste"))
            continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this, [this] { pasteText(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FramedLineEdit::pasteText(QClipboard::Mode mode)
{
    // The text is asked for once: an owner may hand it out only once, and
    // it may be megabytes.
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    const std::optional<QString> text = pasteFilter_ ? pasteFilter_(pasted) : pasted;
    if (text && (!text->isEmpty() || hasSelectedText()))
        insert(*text);
}

void FramedLineEdit::showTip(const QString& text)
{
    if (!tip_) {
        tip_ = new PassingTip(this);
        connect(this, &QLineEdit::textEdited, tip_, &QWidget::hide);
    }
    tip_->showBelow(text);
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
    vantrel::FillRing(painter, rect(), highlighted ? kHighlightRing : kIdleOuterRing);
    vantrel::FillRing(painter, rect().adjusted(1, 1, -1, -1), highlighted ? kHighlightRing : background);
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
