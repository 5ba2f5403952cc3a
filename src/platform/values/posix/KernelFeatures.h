#pragma once

// What the kernel offers the POSIX store beyond POSIX. On Linux
// (KernelFeaturesLinux.cpp) each is used; elsewhere (KernelFeaturesNone.cpp)
// each answers that it is not there, and the store goes the plain POSIX way.

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "core/ValuesTrust.h"
#include "platform/values/posix/Descriptor.h"

namespace vantrel {

// The flags that open a folder to pass through it and name entries in it;
// where the system allows (O_PATH), no read right is needed for that.
int PassThroughFolderFlags();

// A new file in the folder with no name yet (O_TMPFILE), so that a save cut
// short leaves nothing; invalid where the system or the file system makes
// none.
Descriptor OpenUnnamedFile(int folder, mode_t mode);

// Gives the unnamed file open at `file` the name `name` in `folder`; fails
// where the name is taken (EEXIST).
bool NameUnnamedFile(int file, int folder, const std::string& name);

// Whether entries of the folder may be added but never removed or renamed
// (Linux's append-only attribute): a temporary file renamed over the values
// file would fail there, and stay.
bool FolderIsAppendOnly(int folder);

// The entry's access control list, read through `fd` (a folder opened only
// to pass through it too). Where there is none, or the file system has none,
// nullopt, and the mode judges; a list that cannot be read is `unreadable`,
// since it may let anyone in. Whether a named group is the owner's private
// group is left to the caller (groupIsOwnersPrivate false).
std::optional<AccessList> AccessListOf(int fd, bool& unreadable);

// Whether files made in the folder take their rights from its default
// access control list.
bool HasDefaultAccessList(int folder);

// Gives `newFile` the mode of the old file `old` and, where the system has
// them, its access control list and the attributes of the user's namespace
// (a desktop's tags, where a download came from), read through `oldFile`
// (invalid where the old file could not be opened). False where any of them
// could not be carried across.
bool CarryModeAndAttributes(int newFile, const Descriptor& oldFile, const struct stat& old);

// The running program's path from the kernel, its bytes as they are
// (/proc/self/exe); nullopt where the kernel tells it no such way.
std::optional<std::filesystem::path> ExecutableFromKernel();

// The process's umask, read without changing it (/proc/self/status);
// nullopt where the kernel tells it no such way.
std::optional<mode_t> UmaskFromKernel();

}  // namespace vantrel
