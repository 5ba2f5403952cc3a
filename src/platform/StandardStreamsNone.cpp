// Without POSIX descriptors the standard streams stay as the program finds
// them.

#include "platform/StandardStreams.h"

namespace vantrel {

void OpenMissingStandardStreams() {}

}  // namespace vantrel
