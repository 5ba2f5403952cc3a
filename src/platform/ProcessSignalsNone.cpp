// Where the system sends no POSIX signals: nothing to listen to.

#include "platform/ProcessSignals.h"

namespace vantrel {

ProcessSignals::ProcessSignals(QObject* parent) : QObject(parent) {}
ProcessSignals::~ProcessSignals() = default;
void ProcessSignals::drain() {}

}  // namespace vantrel
