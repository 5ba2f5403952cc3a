#include "widgets/FramedLineEdit.h"

#include <QKeyEvent>

FramedLineEdit::FramedLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FramedLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Only typed characters go through the hook: keys without text and the
    // field's shortcuts (Ctrl+C, Delete, arrows...) keep their usual meaning.
    const QString text = event->text();
    const bool typedCharacter = text.size() == 1
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && (text.front() == u'\r' || text.front() == u'\b' || text.front().isPrint());
    if (!keyPressHandler_ || !typedCharacter) {
        QLineEdit::keyPressEvent(event);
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
