#pragma once

// The leftovers: temporary files of saves cut short where the file system
// took no unnamed file (IsLeftover decides which are).

#include "platform/values/posix/FolderWalk.h"

namespace vantrel {

// Removes what saves cut short left in the folder, judged against the file
// just saved: both times come from the same file system's clock.
void ClearLeftovers(const Place& place);

}  // namespace vantrel
