#pragma once

// The values file's bytes on POSIX systems: a new file that takes the old
// one's place only once all its bytes are on the disk, and the writes in
// place where the folder takes no new file.

#include <cstddef>
#include <string>

#include <sys/types.h>

#include "core/ValuesFile.h"
#include "platform/values/posix/Descriptor.h"
#include "platform/values/posix/FolderWalk.h"

namespace vantrel {

// Reads from the start until `size` bytes or the end of the file; -1 when a
// read fails.
ssize_t ReadFromStart(int fd, unsigned char* data, std::size_t size);

// Writes from the start of the file; returns how many bytes went in before
// a write failed (a full disk, a file-size limit).
std::size_t WriteFromStart(int fd, const unsigned char* data, std::size_t size);

mode_t CurrentUmask();

// The new record's file. On Linux it has no name until all its bytes are on
// the disk (O_TMPFILE), so that a save cut short (a kill, a crash, power
// loss) leaves nothing behind; where the file system cannot do that, it is
// made under a temporary name of the program's own, which later saves clear
// if it is ever left (IsLeftover). Removed again unless committed.
class NewFile {
public:
    // `mode` as open asks for it: a default access list of the folder's then
    // decides what of it the file gets, else the umask.
    NewFile(int folder, const std::string& target, mode_t mode = 0600);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool valid() const { return file_.valid(); }
    int fd() const { return file_.get(); }

    // All bytes on the disk, then the file in the target's place: under its
    // name directly where there is no file yet, else renamed over it; then
    // the folder, so that the new name is on the disk too.
    bool commit();

private:
    // Gives the unnamed file a name; fails where the name is taken.
    bool Link(const std::string& name);

    int folder_;
    std::string target_;
    std::string name_;
    Descriptor file_;
};

// Whether entries of the folder may be added but never removed or renamed
// (Linux's append-only attribute): a temporary file renamed over the values
// file would fail there, and stay.
bool FolderIsAppendOnly(int folder);

// Whether this user may make a file in the folder, found by making one: its
// permission bits do not tell everything (access control lists, a read-only
// mount). The file has no name where the system allows that, and otherwise
// the temporary name of a save, and goes at once. A name made in a folder
// whose entries can never be removed would stay: there the permissions
// decide.
bool FolderTakesNewFiles(const Place& place);

// Overwrites the record at the start of an existing file without emptying it
// first, and puts it on the disk. A write that stops short (a full disk, a file-size limit) must not
// leave new bytes before old ones: the old bytes go back where they were,
// which they always fit, and the file its old length.
bool OverwriteInPlace(const Place& place, const ValuesRecord& record);

// A first file in a folder whose entries cannot be removed: made under its
// own name, since a temporary one could never go again.
bool CreateInPlace(const Place& place, const ValuesRecord& record);

// Removes what saves cut short left in the folder, judged against the file
// just saved: both times come from the same file system's clock.
void ClearLeftovers(const Place& place);

}  // namespace vantrel
