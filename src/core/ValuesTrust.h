#pragma once

// Which folders, links and files the program may use for the prices, from
// their owners and modes as the file system reports them (POSIX numbering:
// the super-user is 0, 022 the group's and others' write bits, 01000
// sticky). The platform layer gathers the facts; these rules decide.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ValuesLoss.h"

namespace vantrel {

inline constexpr std::uint32_t kSuperUser = 0;

// A named user's or a named group's entry of an access control list;
// rights as in a mode's three bits (4 read, 2 write, 1 search).
struct AccessEntry {
    bool isGroup = false;
    std::uint32_t id = 0;
    std::uint32_t rights = 0;
    bool groupIsOwnersPrivate = false;  // a group that is the owner's private group (IsOwnersPrivateGroup)
};

// An entry's access control list, where it has one beyond its mode: the
// mode's group bits are then the list's mask, not the owning group's rights.
struct AccessList {
    std::uint32_t owningGroupRights = 0;
    std::uint32_t mask = 0;
    std::vector<AccessEntry> named{};
};

struct EntryOwnership {
    std::uint32_t owner = 0;
    std::uint32_t mode = 0;
    // The entry's group is its owner's private group (IsOwnersPrivateGroup),
    // so that its write right lets no one else in: the group of one's own
    // that many systems give each user, under a umask of 002.
    bool groupIsOwnersAlone = false;
    std::optional<AccessList> accessList{};
    std::string groupName{};  // for telling the user, where it is known
    // The entry may have an access list that could not be read: who it lets
    // in cannot be known, so it counts as letting others write.
    bool accessListUnreadable = false;
};

// Stands for a name in a group's member list that names no account.
inline constexpr std::uint32_t kUnknownAccount = 0xFFFFFFFF;

// What the account databases say of an entry's group and its owner.
struct GroupFacts {
    bool known = false;  // the group and the owner's account could both be read
    std::uint32_t id = 0;
    std::string name{};
    std::uint32_t ownerPrimaryGroup = 0;
    std::string ownerName{};
    std::vector<std::uint32_t> listed{};     // its member list (kUnknownAccount for a name that names none)
    std::vector<std::uint32_t> primaryOf{};  // the accounts enumeration found with it as their primary group
    // The names of the group entries enumeration found with its number, its
    // own among them; another name (groupadd -o) is another group whose
    // members share its rights.
    std::vector<std::string> entriesWithItsNumber{};
    // Every source of groups could be enumerated: a directory's client may
    // list none of its groups, so that a second entry there stays unseen.
    bool everySourceListed = false;
};

// A group is the owner's private group only when all that can be known says
// so: it is the owner's primary group, it has the owner's name (the user
// private groups' convention), its member list names no one else, no
// account found by enumeration has it as its primary group, and no other
// group entry, in any source, has its number. A directory's client may list
// no accounts at all (sssd's enumerate = false), so the name is what tells a
// private group from a shared one ("domain users"). A group or account that
// cannot be read, or a source that cannot be enumerated, counts as shared.
bool IsOwnersPrivateGroup(const GroupFacts& group, std::uint32_t owner);

// Whether the group's members are worth asking for: only a group that may
// write the entry where others may not changes OthersMayWriteIn.
bool GroupMattersFor(std::uint32_t mode);

// Whether a user other than the owner may put, rename or remove entries in
// the folder: its others' write bit, or its group's where the group is not
// the owner's private group. With an access control list, any named user
// and any group but the owner's private group whose write right the mask
// leaves. The sticky bit does not count here: a stranger may still add
// files to /tmp.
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

// Why a folder may not be passed or used, in the user's terms: for a folder
// of the user's own whose group alone lets others write, that group; else
// another user may write it, or it belongs to root or to another user.
ValuesProblem FolderProblem(const EntryOwnership& folder, std::uint32_t user);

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
    // The folder was moved aside from the user's data folder's place: it
    // was another account's, and anything in it may be that account's doing.
    bool inFolderMovedAside = false;
};

enum class FileUse {
    LeftAlone,       // neither loaded nor replaced
    LoadAndSave,     // loaded; replaced, or written in place where the folder takes no new file
    LoadAndReplace,  // loaded; replaced only by a new file of the user's own
    SetAside,        // not loaded: renamed aside, whole, and a new file of the user's own made
};

// The prices come only from a file that the user owns, or from root's
// leftover of a run as root; the folders on the way are judged before
// (MayPassThrough, IsPrivateFolder). A file without any read or any write
// permission is left alone, by the super-user too; so is one of the user's
// that the user may not read and write. Root's file that the user may read
// is loaded and, in the user's own folder, replaced by a new file of the
// user's. Another account's file is never loaded nor written: in the user's
// own folder it is set aside, elsewhere left alone. In a folder moved aside,
// only root's file is loaded, and nothing is changed there.
FileUse UseOfExistingFile(const ExistingFileFacts& file, std::uint32_t user);

// Why a file left alone is not saved: nobody may use it (left read-only on
// purpose, no loss), or this user may not.
ValuesProblem LeftAloneProblem(std::uint32_t mode);

}  // namespace vantrel
