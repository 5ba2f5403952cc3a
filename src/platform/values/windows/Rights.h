#pragma once

// Whose a file or folder is and who else may change it, read from its owner
// and access list, in the terms the engine's rules take (core/ValuesTrust.h).
// Only the user, the system's own account and the Administrators group are
// trusted; whatever cannot be read counts as anyone's.

#include <windows.h>

#include <cstdint>
#include <filesystem>

#include "core/ValuesTrust.h"

namespace vantrel {

// The accounts as the engine's rules number them: the system and the
// Administrators are its super-user.
inline constexpr std::uint32_t kRunningAccount = 1000;
inline constexpr std::uint32_t kAnotherAccount = 1001;

enum class Owner {
    TheUser,         // the running user (or the owner the user's token gives new files)
    SystemOrAdmins,  // the system's own account or the Administrators group
    Another,         // any other account or group, or an owner that could not be read
};

struct EntryRights {
    Owner owner = Owner::Another;
    // An allowing entry that lets anyone else write, append, delete, or change
    // the list or the owner; an entry without a list lets everyone do all.
    bool othersMayWrite = true;
};

// From an open handle (opened with READ_CONTROL), by name, or from a
// descriptor holding the owner and the access list.
EntryRights RightsOf(HANDLE entry);
EntryRights RightsOf(const std::filesystem::path& path);
EntryRights RightsInDescriptor(PSECURITY_DESCRIPTOR descriptor);

// The rights as the engine's rules take them: the owner numbered as above,
// and a mode of 0700 (0500 where the read-only attribute is set), with the
// others' write bit where others may write.
EntryOwnership OwnershipOf(const EntryRights& rights, bool readOnly = false);
std::uint32_t AccountOf(Owner owner);

}  // namespace vantrel
