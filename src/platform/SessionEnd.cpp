#include "platform/SessionEnd.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <QString>
#include <QtGlobal>

#include "platform/LibraryDisplayLoss.h"

namespace vantrel {

namespace {

// The messages with which Qt's platform plug-ins end the process when the
// display connection is lost or broken (Qt 6's xcb and Wayland plug-ins).
constexpr const char* kDisplayLost[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

std::mutex saving;
std::function<void()>* pendingSave = nullptr;
QtMessageHandler previousHandler = nullptr;
std::atomic<bool> processHooksInstalled{false};

// Runs the save once; later calls find nothing left to do. The Wayland
// plug-in, or a library beside Qt, may report from a thread of its own while
// the interface thread runs.
void SaveOnce()
{
    std::lock_guard lock(saving);
    if (!pendingSave)
        return;
    std::function<void()> save = std::move(*pendingSave);
    delete std::exchange(pendingSave, nullptr);
    save();
}

bool ReportsADisplayLost(QtMsgType type, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    for (const char* lost : kDisplayLost) {
        if (message.startsWith(QLatin1String(lost)))
            return true;
    }
    return false;
}

// Saves before the message goes out: the plug-in ends the process right
// after it, possibly from another thread.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (ReportsADisplayLost(type, message))
        SaveOnce();
    if (previousHandler)
        previousHandler(type, context, message);
}

extern "C" void SaveAtExit()
{
    SaveOnce();
}

}  // namespace

SaveOnDisplayLoss::SaveOnDisplayLoss(std::function<void()> save)
{
    {
        std::lock_guard lock(saving);
        delete std::exchange(pendingSave, new std::function<void()>(std::move(save)));
    }
    previousHandler = qInstallMessageHandler(OnMessage);
    if (!processHooksInstalled.exchange(true)) {
        std::atexit(SaveAtExit);
        OnLibraryDisplayLoss(SaveOnce);
    }
}

SaveOnDisplayLoss::~SaveOnDisplayLoss()
{
    qInstallMessageHandler(previousHandler);
    std::lock_guard lock(saving);
    delete std::exchange(pendingSave, nullptr);
}

}  // namespace vantrel
