#pragma once

// The accounts and groups behind an entry of the file system, as the
// engine's rules of trust (core/ValuesTrust.h) take them.

#include <cstdint>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "core/ValuesTrust.h"

namespace vantrel {

std::uint32_t RunningUser();

// An entry's owner and mode.
EntryOwnership Ownership(const struct stat& status);

// A folder's owner and mode, and whether its group is its owner's alone; the
// group database is asked only where the answer counts (GroupMattersFor).
EntryOwnership FolderOwnership(const struct stat& status);

// Every account in the group: those its member list names (an unknown name
// as kUnknownAccount) and those that have it as their primary group. An
// unknown group may have anyone in it.
std::vector<std::uint32_t> GroupMembers(gid_t id);

}  // namespace vantrel
