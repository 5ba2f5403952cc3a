#pragma once

// The accounts, groups and access lists behind an entry of the file system,
// as the engine's rules of trust (core/ValuesTrust.h) take them.

#include <cstdint>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "core/ValuesTrust.h"

namespace vantrel {

std::uint32_t RunningUser();

// An entry's owner and mode.
EntryOwnership Ownership(const struct stat& status);

// A folder's owner and mode, its access control list (read through `fd`,
// where it is given), and whether its group is its owner's private group;
// the group database is asked only where the answer counts (GroupMattersFor).
EntryOwnership FolderOwnership(int fd, const struct stat& status);

// What the account databases say of the group `id` and of the account
// `owner` (IsOwnersPrivateGroup).
GroupFacts GroupFactsOf(uid_t owner, gid_t id);

// An extended attribute of the entry open at `fd`, into `value`; its size,
// or -1 with errno. A folder opened only to be passed through is read
// through /proc, which names the same entry.
ssize_t EntryAttribute(int fd, const char* name, std::vector<char>& value);

// Whether files made in the folder take their rights from its default
// access control list.
bool HasDefaultAccessList(int folder);

}  // namespace vantrel
