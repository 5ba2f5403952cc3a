#pragma once

// The accounts, groups and access lists behind an entry of the file system,
// as the engine's rules of trust (core/ValuesTrust.h) take them.

#include <cstdint>
#include <string>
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
// `owner` (IsOwnersPrivateGroup); every group entry of that number is
// enumerated.
GroupFacts GroupFactsOf(uid_t owner, gid_t id);

// The account's name, empty where the databases know none.
std::string AccountName(uid_t account);

// An extended attribute of the entry open at `fd`, into `value`, which grows
// to take it; its size, or -1 with errno. A folder opened only to be passed
// through is read through /proc, which names the same entry, or where /proc
// is missing through the folder opened for reading.
ssize_t EntryAttribute(int fd, const char* name, std::vector<char>& value);

// Whether files made in the folder take their rights from its default
// access control list.
bool HasDefaultAccessList(int folder);

}  // namespace vantrel
