#pragma once

// Which folders, links and files the program may use for the prices, from
// their owners and modes as the file system reports them (POSIX numbering:
// the super-user is 0, 022 the group's and others' write bits, 01000
// sticky). The platform layer gathers the facts; these rules decide.

#include <cstdint>
#include <vector>

#include "core/ValuesLoss.h"

namespace vantrel {

inline constexpr std::uint32_t kSuperUser = 0;

struct EntryOwnership {
    std::uint32_t owner = 0;
    std::uint32_t mode = 0;
    // The entry's group has no member but its owner (GroupIsOwnersAlone), so
    // that its group's write bit lets no one else in: the group of one's own
    // that many systems give each user, under a umask of 002.
    bool groupIsOwnersAlone = false;
};

// Stands for a name in a group's member list that names no account.
inline constexpr std::uint32_t kUnknownAccount = 0xFFFFFFFF;

// Whether a group's members, every account that has it as its primary group
// and every one its member list names, are the owner alone.
bool GroupIsOwnersAlone(std::uint32_t owner, const std::vector<std::uint32_t>& members);

// Whether the group's members are worth asking for: only a group that may
// write the entry where others may not changes OthersMayWriteIn.
bool GroupMattersFor(std::uint32_t mode);

// Whether a user other than the owner may put, rename or remove entries in
// the folder: its others' write bit, or its group's where the group is not
// the owner's alone. The sticky bit does not count here: a stranger may
// still add files to /tmp.
bool OthersMayWriteIn(const EntryOwnership& folder);

// A folder on the way to the data folder must belong to the user or the
// super-user, and no one else may rename or replace what it holds: no one
// else may write it (OthersMayWriteIn), unless the sticky bit (/tmp) keeps
// each entry its owner's.
bool MayPassThrough(const EntryOwnership& folder, std::uint32_t user);

// The program's own data folder belongs to the user alone: theirs, and
// writable by nobody else (the rule ssh applies to ~/.ssh, its own group's
// write bit allowed).
bool IsPrivateFolder(const EntryOwnership& folder, std::uint32_t user);

// A missing folder on the way to the data folder is made only inside a
// folder of the user's own, never in another user's home or the system's.
bool MayMakeFolderIn(std::uint32_t parentOwner, std::uint32_t user);

// Why a folder may not be passed or used, in the user's terms: another user
// may write it, or it belongs to root or to another user.
ValuesProblem FolderProblem(const EntryOwnership& folder);

// Whose an entry is, as the user is told: "root" or "another user".
const char* OwnerWords(std::uint32_t owner);

// A symbolic link is followed only when it belongs to the user or the
// super-user: another user's link could lead anywhere the user may write.
bool MayFollowLink(const EntryOwnership& link, std::uint32_t user);

// --- A values file already there ------------------------------------------

// A file without any read or any write permission is left alone, by the
// super-user too, who may otherwise read and write everything.
bool PermissionsLetAnyoneUse(std::uint32_t mode);

struct ExistingFileFacts {
    std::uint32_t mode = 0;  // permission bits
    std::uint32_t owner = 0;
    bool userMayRead = false;  // as the system's access check says
    bool userMayWrite = false;
    bool folderIsUsersAlone = false;  // the folder is the user's own data folder (IsPrivateFolder)
};

enum class FileUse {
    LeftAlone,       // neither loaded nor replaced
    LoadAndSave,     // loaded; replaced, or written in place where the folder takes no new file
    LoadAndReplace,  // loaded; replaced only by a new file of the user's own
};

// A file without any read or any write permission is left alone, by the
// super-user too; so is one this user may not read and write. In the user's
// own data folder, a file of the super-user's that the user may read (left by
// a run as the super-user with the user's environment) is loaded and then
// replaced by a new file: the folder is the user's, so the rename is safe.
FileUse UseOfExistingFile(const ExistingFileFacts& file, std::uint32_t user);

// Why a file left alone is not saved: nobody may use it (left read-only on
// purpose, no loss), or this user may not.
ValuesProblem LeftAloneProblem(std::uint32_t mode);

}  // namespace vantrel
