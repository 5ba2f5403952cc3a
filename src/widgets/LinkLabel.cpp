/*
 * Makes a label act as a link: a press and release of the left button inside it emit clicked(),
 * and screen readers can fire the same signal through a press action. Both public constructors go
 * through the private one for cursor, focus and alignment.
 */
#include "widgets/LinkLabel.h"

#include <QAccessibleWidget>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>

#include "widgets/AccessibleFactory.h"

namespace {

// Screen readers see a link named by its caption (or its accessible name,
// for a picture) that they can follow with a press.
class AccessibleLinkLabel : public QAccessibleWidget {
public:
    explicit AccessibleLinkLabel(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* link = static_cast<const LinkLabel*>(widget());
        if (kind == QAccessible::Name && link->accessibleName().isEmpty())
            return link->text();
        // The stored description is given only when neither an accessible description nor a tool
        // tip is set, either of which takes precedence.
        if (kind == QAccessible::Description && link->accessibleDescription().isEmpty() && link->toolTip().isEmpty())
            return link->description();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Q_EMIT static_cast<LinkLabel*>(widget())->clicked();
    }
};

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    InstallAccessibleInterface<LinkLabel, AccessibleLinkLabel>();
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

LinkLabel::LinkLabel(const QString& caption, const QFont& face, QWidget* parent) : LinkLabel(parent)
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
    // Every press is accepted, so none passes to the parent; only a left press arms the click.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release outside the label clears the press without clicking, so dragging off cancels.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}
