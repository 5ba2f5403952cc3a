#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

// Gives screen readers an interface of our own for every widget of class
// Widget: Interface is a QAccessibleWidget subclass constructed from a
// Widget*. Called from Widget's constructor; the factory is installed once.
template <class Widget, class Interface>
void InstallAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
                return new Interface(static_cast<Widget*>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
