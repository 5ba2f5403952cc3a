#pragma once

// Where a run keeps its prices: beside the executable wherever that folder
// can hold the values file, otherwise in the user's own data folder. The
// platform layer finds out the facts (the environment, owners and modes)
// once at start-up; these rules alone decide.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// What lies at the values file's path beside the executable, through any
// symbolic links the user may follow (see MayFollowLink).
enum class ValuesEntry {
    Missing,      // nothing, not even a link
    RegularFile,  // a file, directly or through links
    ForeignLink,  // a symbolic link that belongs to another user: never followed
    Other,        // a folder, pipe, device, or a link that leads to no file (a loop, a dangling link)
};

struct ValuesFileFacts {
    ValuesEntry entry = ValuesEntry::Missing;
    bool isTheExecutable = false;       // the path names the running program itself
    bool folderWritable = false;        // this user may create a file in the executable's folder
    bool anyoneMayWriteFile = false;    // some write permission is set on the file
    bool userMayWriteFile = false;      // this user may write the file
    bool othersMayWriteFolder = false;  // another user may put files in the folder (OthersMayWriteIn)
    bool fileIsUsersOwn = false;        // the file belongs to this user
};

enum class ValuesLocation { BesideExecutable, UserDataFolder };

// Which places a build of the program uses: a copy run from its own folder
// keeps its prices beside itself where it can; a copy installed for every
// user of the machine (by a package) keeps each user's in that user's data
// folder.
enum class ValuesRule { BesideExecutableFirst, UserDataFolderAlways };

// The executable's folder cannot hold the file when it is not writable and
// holds no values file, or holds one that others may write but this user
// may not (left there by another user, the super-user say), or a link of
// another user's, or, where other users may put files in it (/tmp, a team's
// folder), a file that is not this user's: a stranger's prices are never
// loaded. The program itself is never its own values file. A file
// that nobody may write stays beside the executable, where it is neither
// loaded nor replaced.
ValuesLocation ChooseValuesLocation(const ValuesFileFacts& facts, ValuesRule rule = ValuesRule::BesideExecutableFirst);

// --- The user's data folder ----------------------------------------------

// The environment and the account that the data folder is worked out from;
// texts are the file system's bytes.
struct HomeFacts {
    std::optional<std::string> home;      // HOME, unset when absent
    std::optional<std::string> dataHome;  // XDG_DATA_HOME, unset when absent
    std::string accountHome;              // the running user's home in the password database; empty when none
    bool homeIsUsersOwn = false;          // HOME names a folder that belongs to the running user
    // XDG_DATA_HOME, or the nearest folder above it that exists, belongs to
    // another user than this one and the super-user.
    bool dataHomeIsAnothers = false;
    bool superUser = false;  // the program runs as the super-user
};

// The name of the program's own folder in the user's data folder. Users'
// prices live under it, so it stays as it is whatever the program's title
// becomes.
inline constexpr char kDataFolderName[] = "Vantrel";

// "<data home>/<application>": XDG_DATA_HOME where it is an absolute path
// (a relative one is ignored, as the XDG rules say) that is not another
// user's, whoever owns HOME (a kiosk's home may be the system's), else
// "<home>/.local/share". Another user's XDG_DATA_HOME (left by `su` without
// "-") is ignored. The home is HOME where it is an absolute path of a folder
// of the user's own, else (unset, empty, relative, another's) the account's
// home. The super-user with a HOME of another user's (sudo -E) takes the
// whole environment as theirs: its own home, XDG_DATA_HOME ignored. Empty
// when no home is left.
std::string UserDataFolder(const HomeFacts& facts, std::string_view application);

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
    std::vector<AccessEntry> named;
};

// Owners and modes as the file system reports them (POSIX numbering: the
// super-user is 0, 022 the group's and others' write bits, 01000 sticky).
struct EntryOwnership {
    std::uint32_t owner = 0;
    std::uint32_t mode = 0;
    // The entry's group is its owner's private group (IsOwnersPrivateGroup),
    // so that its write right lets no one else in: the group of one's own
    // that many systems give each user, under a umask of 002.
    bool groupIsOwnersAlone = false;
    std::optional<AccessList> accessList{};
    std::string groupName{};  // for telling the user, where it is known
};

// Stands for a name in a group's member list that names no account.
inline constexpr std::uint32_t kUnknownAccount = 0xFFFFFFFF;

// What the account databases say of an entry's group and its owner.
struct GroupFacts {
    bool known = false;  // the group and the owner's account could both be read
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t ownerPrimaryGroup = 0;
    std::string ownerName;
    std::vector<std::uint32_t> listed;     // its member list (kUnknownAccount for a name that names none)
    std::vector<std::uint32_t> primaryOf;  // the accounts enumeration found with it as their primary group
};

// A group is the owner's private group only when all that can be known says
// so: it is the owner's primary group, it has the owner's name (the user
// private groups' convention), its member list names no one else, and no
// account found by enumeration has it as its primary group. A directory's
// client may list no accounts at all (sssd's enumerate = false), so the name
// is what tells a private group from a shared one ("domain users"). A group
// or account that cannot be read counts as shared.
bool IsOwnersPrivateGroup(const GroupFacts& group, std::uint32_t owner);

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

// A symbolic link is followed only when it belongs to the user or the
// super-user: another user's link could lead anywhere the user may write.
bool MayFollowLink(const EntryOwnership& link, std::uint32_t user);

// --- A values file already there ------------------------------------------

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

// The name under which a folder that another account made where the user's
// data folder belongs is moved aside, inside the user's own folder, so that
// the user gets the place back and the other account's files stay whole.
std::string AsideName(std::string_view name, std::uint32_t owner);

// What the user is told at start when such a folder was moved aside: where
// it went, and whether its prices came along.
std::string MovedAsideText(std::string_view folder, std::string_view aside, std::uint32_t owner, bool pricesLoaded);

// --- When the prices cannot be kept ----------------------------------------

enum class ValuesProblem {
    None,
    ReadOnly,              // a values file nobody may write: left alone on purpose, no loss
    NoHome,                // no home folder is known
    DoesNotExist,          // a folder on the way does not exist and cannot be made there
    CannotMake,            // a folder or the file could not be made
    OthersMayWrite,        // another user may write a folder on the way or the data folder
    GroupNotPrivate,       // ... through its group, which is not the owner's alone
    BelongsToRoot,         // a folder on the way, or the data folder, is the super-user's
    BelongsToAnotherUser,  // ... or another user's
    ForeignLink,           // another user's symbolic link
    NotAFile,              // a folder, pipe or device where the file belongs
    CannotUse,             // a file this user may not read and write
    FolderGone,            // the folder was removed while the program ran
    CannotWrite,           // the save itself failed (a full disk, say)
};

// Why the prices are not kept, and where: `path` is the file system's bytes
// of the folder or file concerned; `detail` the system's own words, if any;
// `group` the group's name for GroupNotPrivate.
struct ValuesLoss {
    ValuesProblem problem = ValuesProblem::None;
    std::string path;
    std::string detail;
    std::string group{};
};

// Why a folder may not be passed or used (it fails MayPassThrough or
// IsPrivateFolder): its group where that alone lets others write, else
// others, else whose it is.
ValuesProblem FolderProblem(const EntryOwnership& folder);

// Whether the user must be told: anything but a success or a file left
// read-only on purpose.
bool IsLoss(const ValuesLoss& loss);

// What the user is told, in plain words, at start (the prices of this run
// will not be kept) or at the end (they were not saved).
enum class LossMoment { AtStart, AtEnd };
std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment);

// --- What the program creates --------------------------------------------

// A new values file gets what the umask allows, and always read and write
// for its owner: a umask of 0222 or 0277 must not make a file the program
// itself then treats as read-only.
std::uint32_t CreatedFileMode(std::uint32_t umask);

// A save whose new file could not be written for want of room writes the
// existing file in place instead, where that may be written in place and
// already has a whole record: overwriting it takes no more room.
bool OverwriteInPlaceWhenFull(FileUse use, std::uint64_t existingSize);

// Folders made for the data folder are the user's alone (the XDG rules'
// 0700), whatever the umask.
inline constexpr std::uint32_t kCreatedFolderMode = 0700;

// --- Leftovers of cut-short saves ----------------------------------------

// A temporary file of an earlier save that never finished. Where the file
// system takes no unnamed temporary file, a save writes to
// "<name>.saving-XXXXXX" first, a name no one gives a file of their own; such
// a file is cleared only when it is certainly a leftover: the name's pattern,
// a regular file of the user's with no other name, at most a record long, and
// older than any save still running could be.
struct LeftoverFacts {
    bool regularFile = false;
    bool usersOwn = false;
    std::uint64_t links = 0;
    std::uint64_t size = 0;
    std::int64_t ageSeconds = 0;  // against this save's own new file, on the same clock
};
inline constexpr std::int64_t kLeftoverAgeSeconds = 600;
inline constexpr std::string_view kTemporaryInfix = ".saving-";
inline constexpr std::size_t kTemporarySuffixLength = 6;
bool IsTemporaryName(std::string_view name, std::string_view target);
bool IsLeftover(std::string_view name, std::string_view target, const LeftoverFacts& facts);

}  // namespace vantrel
