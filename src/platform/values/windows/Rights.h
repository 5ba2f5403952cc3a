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
    // Owned by the user's account itself, not by the group an elevated run
    // gives its new files (Administrators): a folder the user made, not one
    // an installer made for the machine.
    bool accountsOwn = false;
};

// From an open handle (opened with READ_CONTROL), by name, or from a
// descriptor holding the owner and the access list. Through a handle, the
// store's way, an entry on a volume that keeps no owners or lists (a stick
// formatted FAT) is the user's own: the stick is whoever holds it.
EntryRights RightsOf(HANDLE entry);
EntryRights RightsOf(const std::filesystem::path& path);
EntryRights RightsInDescriptor(PSECURITY_DESCRIPTOR descriptor);

// The rights as the engine's rules take them: the owner numbered as above,
// and a mode of 0700 (0500 where the read-only attribute is set), with the
// others' write bit where others may write.
EntryOwnership OwnershipOf(const EntryRights& rights, bool readOnly = false);
std::uint32_t AccountOf(Owner owner);

// For the folders and files the program makes: the user's account as their
// owner, even in an elevated run, so that the same user's next run, not
// elevated, finds them its own; the access list inherited as usual.
// attributes() is null where the account cannot be read, and then the
// system's default owner applies.
class OwnedByTheUser {
public:
    OwnedByTheUser();
    OwnedByTheUser(const OwnedByTheUser&) = delete;
    OwnedByTheUser& operator=(const OwnedByTheUser&) = delete;
    SECURITY_ATTRIBUTES* attributes() { return valid_ ? &attributes_ : nullptr; }

private:
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

}  // namespace vantrel
