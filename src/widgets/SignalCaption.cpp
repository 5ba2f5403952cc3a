/*
 * Shows a plain-text caption centred at the top in a given font, which screen readers treat as a
 * notification named by the caption.
 */
#include "widgets/SignalCaption.h"

#include <QAccessibleWidget>

#include "widgets/AccessibleFactory.h"

namespace {

class AccessibleSignalCaption : public QAccessibleWidget {
public:
    explicit AccessibleSignalCaption(SignalCaption* caption) : QAccessibleWidget(caption, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        // An accessible name set on the widget takes precedence; otherwise the label's current
        // text is read.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

}  // namespace

SignalCaption::SignalCaption(const QString& caption, const QFont& face, QWidget* parent) : QLabel(parent)
{
    InstallAccessibleInterface<SignalCaption, AccessibleSignalCaption>();
    setTextFormat(Qt::PlainText);
    setText(caption);
    setFont(face);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}
