#pragma once

// A session's end that asks the program to keep its data and may then end
// the process without destroying a window: on Windows a logoff or shutdown
// (WM_QUERYENDSESSION, then WM_ENDSESSION, after which the process is ended
// at once). Elsewhere the session's end reaches the program as a request to
// end (ProcessSignals.h) or a lost display (SessionEnd.h), which save as the
// windows go, and nothing more is done here.

#include <functional>

class QObject;

namespace vantrel {

// Runs `save` whenever the session asks for the program's data to be kept,
// for as long as `context` lives.
void SaveWhenSessionAsks(QObject* context, std::function<void()> save);

}  // namespace vantrel
