#pragma once

// The atomic replace: the values file's new bytes go into a new file in the
// same folder, which takes the old one's place only once all of them are on
// the disk, so that a save cut short never destroys the previous prices.

#include <string>

#include <sys/types.h>

#include "platform/values/posix/Descriptor.h"
#include "platform/values/posix/FolderWalk.h"

namespace vantrel {

// The new file. Where the kernel can (OpenUnnamedFile) it has no name until
// all its bytes are on the disk, so that a save cut short (a kill, a crash,
// power loss) leaves nothing behind; where the file system cannot do that,
// it is made under a temporary name of the program's own, which later saves
// clear if it is ever left (ClearLeftovers). Removed again unless committed.
class AtomicReplace {
public:
    // `mode` as open asks for it: a default access list of the folder's then
    // decides what of it the file gets, else the umask.
    AtomicReplace(int folder, const std::string& target, mode_t mode = 0600);
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    bool valid() const { return file_.valid(); }
    int fd() const { return file_.get(); }

    // All bytes on the disk, then the file in the target's place: under its
    // name directly where there is no file yet, else renamed over it; then
    // the folder (SyncFolder), so that the new name is on the disk too.
    bool commit();

private:
    int folder_;
    std::string target_;
    std::string name_;
    Descriptor file_;
};

// Whether this user may make a file in the folder, found by making one: its
// permission bits do not tell everything (access control lists, a read-only
// mount). The file has no name where the system allows that, and otherwise
// the temporary name of a save, and goes at once. A name made in a folder
// whose entries can never be removed would stay: there the permissions
// decide.
bool FolderTakesNewFiles(const Place& place);

}  // namespace vantrel
