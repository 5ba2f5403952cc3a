// The console's requests to end on Windows: Ctrl+C, Ctrl+Break and the
// console window's close box, where a console started the program. Logoff,
// shutdown and taskkill reach the windows themselves (Qt's session handling,
// WM_CLOSE), not this.

#include "platform/ProcessSignals.h"

#include <windows.h>

#include <atomic>

#include <QMetaObject>

namespace vantrel {

namespace {

std::atomic<ProcessSignals*> listener{nullptr};
// Set once the program has ended its windows: the console's close waits
// for it, as the system ends the process when the handler returns.
HANDLE ended = nullptr;

// Runs on a thread the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    ProcessSignals* target = listener.load();
    // The program is ending already: a second Ctrl+C does not cut it short.
    if (!target)
        return TRUE;
    QMetaObject::invokeMethod(target, [target] { Q_EMIT target->endRequested(); }, Qt::QueuedConnection);
    // After a close the system ends the process when this returns, and at
    // the latest after five seconds: the save gets what it can of them.
    if (event == CTRL_CLOSE_EVENT && ended)
        ::WaitForSingleObject(ended, 4500);
    return TRUE;
}

}  // namespace

ProcessSignals::ProcessSignals(QObject* parent) : QObject(parent)
{
    if (!ended)
        ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    listener.store(this);
    // A windowed program has no console of its own: it joins the one it
    // was started from, where there is one, to hear its Ctrl+C. It then
    // ends with that console too, saving first.
    ::AttachConsole(ATTACH_PARENT_PROCESS);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

ProcessSignals::~ProcessSignals()
{
    listener.store(nullptr);
    if (ended)
        ::SetEvent(ended);
}

void ProcessSignals::drain() {}

}  // namespace vantrel
