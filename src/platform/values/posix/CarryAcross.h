#pragma once

// What a new values file takes over from the file it replaces, as the save's
// plan says (CarryOver in core/ValuesSaving.h): nothing but the mode a new
// file gets (or what the folder's default access list gives it), the old
// file's mode alone, or its mode, group, access control list and user
// attributes, and its owner where the plan keeps it.

#include <sys/stat.h>

#include "core/ValuesSaving.h"
#include "platform/values/posix/FolderWalk.h"

namespace vantrel {

// Gives `newFile` what the plan carries over from `old`, the file found at
// the place. Returns false where the new file could not take the old one's
// group or access control list: the file is then better written in place.
bool CarryAcross(int newFile, const Place& place, const struct stat& old, const SavePlan& plan);

}  // namespace vantrel
