// Windows asks each program whether the session may end (Qt's
// commitDataRequest) and may end the process soon after it answered, without
// its windows going: the prices are saved when asked.

#include "platform/SessionSave.h"

#include <utility>

#include <QGuiApplication>

namespace vantrel {

void SaveWhenSessionAsks(QObject* context, std::function<void()> save)
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    QObject::connect(application, &QGuiApplication::commitDataRequest, context, [save = std::move(save)] { save(); });
}

}  // namespace vantrel
