#pragma once

// The in-place write: where no new file can take the old one's place (a
// folder that takes no new file, or whose entries can never be removed),
// the record goes into the values file itself, as the save's plan says.

#include "core/ValuesFile.h"
#include "platform/values/posix/FolderWalk.h"

namespace vantrel {

// Overwrites the record at the start of an existing file without emptying it
// first, and puts it on the disk. A write that stops short (a full disk, a
// file-size limit) is undone as UndoShortWrite says.
bool OverwriteInPlace(const Place& place, const ValuesRecord& record);

// A first file in a folder whose entries cannot be removed: made under its
// own name, since a temporary one could never go again.
bool CreateInPlace(const Place& place, const ValuesRecord& record);

}  // namespace vantrel
