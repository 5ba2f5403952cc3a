#include "widgets/LinkLabel.h"

#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

LinkLabel::LinkLabel(const QString& caption, const QFont& face, QWidget* parent)
    : LinkLabel(parent)
{
    QFont font = face;
    font.setBold(true);
    font.setUnderline(true);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
    // Addresses are shown as they are, never interpreted as markup.
    setTextFormat(Qt::PlainText);
    setText(caption);
}

LinkLabel::LinkLabel(const QPixmap& picture, QWidget* parent) : LinkLabel(parent)
{
    setPixmap(picture);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}
