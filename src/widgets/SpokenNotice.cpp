#include "widgets/SpokenNotice.h"

#include <QAccessibleWidget>

#include "widgets/AccessibleFactory.h"

namespace {

class AccessibleSpokenNotice : public QAccessibleWidget {
public:
    explicit AccessibleSpokenNotice(SpokenNotice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const SpokenNotice*>(widget())->message();
        return QAccessibleWidget::text(kind);
    }
};

}  // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    InstallAccessibleInterface<SpokenNotice, AccessibleSpokenNotice>();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    hide();
}

void SpokenNotice::say(const QString& message)
{
    message_ = message;
    // Told before it appears: screen readers keep the name they read when
    // the notice first appeared, and without this say the first message
    // again each time (Orca 48).
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // Shown again, so that the same message twice is heard twice.
    hide();
    show();
}
