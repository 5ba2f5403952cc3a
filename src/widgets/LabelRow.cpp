/*
 * Lays a panel's direct child labels side by side and presents them to screen readers as one
 * static text with no children, named by their joined texts.
 */
#include "widgets/LabelRow.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "widgets/AccessibleFactory.h"

namespace {

class AccessibleLabelRow : public QAccessibleWidget {
public:
    explicit AccessibleLabelRow(LabelRow* row) : QAccessibleWidget(row, QAccessible::StaticText) {}

    // Children are hidden from screen readers so the labels are not read one by one; the row's
    // name carries their text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const LabelRow*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

}  // namespace

LabelRow::LabelRow(QWidget* parent) : QWidget(parent)
{
    InstallAccessibleInterface<LabelRow, AccessibleLabelRow>();
}

void LabelRow::arrange()
{
    int x = 0;
    // Each label starts where the one before ended; e.g. widths 30 and 45 place the second at x 30
    // and a third at 75.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        label->setGeometry(x, 0, width, height());
        x += width;
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString LabelRow::text() const
{
    QString joined;
    for (const QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        joined += label->text();
    return joined;
}
