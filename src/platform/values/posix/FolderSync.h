#pragma once

// The folder sync beside the writes: a name given, changed or made in a
// folder outlives a power cut only once the folder's entries are on the
// disk, after the file's own bytes.

namespace vantrel {

// Puts the folder's entries on the disk. A folder this user may not read
// cannot be opened for that; the whole system's writes are then. Some file
// systems have nothing to sync a folder with (EINVAL): their entries need
// none.
bool SyncFolder(int folder);

}  // namespace vantrel
