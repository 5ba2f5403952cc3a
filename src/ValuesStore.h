#pragma once

// The values file on disk: the ten prices kept beside the executable from one
// run to the next. Every failure of the file system is silent: the callers
// go on as if the file had held or taken nothing.

#include <QString>

#include "Ladder.h"

namespace vantrel {

// The values file that belongs to an executable: its path with the extension
// replaced by ".dat".
QString ValuesFilePathFor(const QString& executablePath);

// Whether the path names an existing regular file, through any symbolic
// links: a folder, a device or a pipe of that name is not the values file.
bool ValuesFileExists(const QString& path);

// Reads at most the first 80 bytes of an existing file into `prices`; bytes
// that a short file lacks leave zeros. When the file cannot be opened for
// reading and writing, is read-only (no write permission for anyone, which
// holds for the super-user too), or the read fails, `prices` is left as it was.
// Never creates the file. Returns whether anything was read.
bool ReadValuesFile(const QString& path, Prices& prices);

// Replaces the file by the 80 bytes of `prices` without ever destroying the
// previous contents: the bytes go to a temporary file in the same folder
// that is renamed over the old one only once all of them are written. A
// file that cannot be opened for writing (read-only, no rights) and a
// folder, device or pipe of that name are left untouched. Where the folder
// takes no temporary file, an existing writable file is overwritten in place
// without being emptied first, so a failing write leaves the old bytes there
// too. A symbolic link keeps pointing at its target, which gets the bytes;
// the file keeps its permissions, and its owner when the super-user saves.
// Returns whether the save succeeded.
bool WriteValuesFile(const QString& path, const Prices& prices);

}  // namespace vantrel
