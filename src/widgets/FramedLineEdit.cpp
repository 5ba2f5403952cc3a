#include "widgets/FramedLineEdit.h"

#include <QKeyEvent>

FramedLineEdit::FramedLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FramedLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
}
