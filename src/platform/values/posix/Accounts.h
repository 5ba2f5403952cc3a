#pragma once

// The accounts, groups and access lists behind an entry of the file system,
// as the engine's rules of trust (core/ValuesTrust.h) take them.

#include <cstdint>
#include <string>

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

}  // namespace vantrel
