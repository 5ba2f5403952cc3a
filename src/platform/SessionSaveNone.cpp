// Where the session's end arrives as a request to end or a lost display,
// which save as the windows go: a session manager's request to keep the data
// (which may also come while the session goes on) saves nothing of its own.

#include "platform/SessionSave.h"

namespace vantrel {

void SaveWhenSessionAsks(QObject*, std::function<void()>) {}

}  // namespace vantrel
