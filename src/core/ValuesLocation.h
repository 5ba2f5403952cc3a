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
    bool isTheExecutable = false;    // the path names the running program itself
    bool folderWritable = false;     // this user may create a file in the executable's folder
    bool anyoneMayWriteFile = false; // some write permission is set on the file
    bool userMayWriteFile = false;   // this user may write the file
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
// another user's. The program itself is never its own values file. A file
// that nobody may write stays beside the executable, where it is neither
// loaded nor replaced.
ValuesLocation ChooseValuesLocation(const ValuesFileFacts& facts,
                                    ValuesRule rule = ValuesRule::BesideExecutableFirst);

// --- The user's data folder ----------------------------------------------

// The environment and the account that the data folder is worked out from;
// texts are the file system's bytes.
struct HomeFacts {
    std::optional<std::string> home;      // HOME, unset when absent
    std::optional<std::string> dataHome;  // XDG_DATA_HOME, unset when absent
    std::string accountHome;              // the running user's home in the password database; empty when none
    bool homeIsUsersOwn = false;          // HOME names a folder that belongs to the running user
};

// The name of the program's own folder in the user's data folder. Users'
// prices live under it, so it stays as it is whatever the program's title
// becomes.
inline constexpr char kDataFolderName[] = "Vantrel";

// "<data home>/<application>": XDG_DATA_HOME where it is an absolute path
// (a relative one is ignored, as the XDG rules say), else
// "<home>/.local/share". The home is HOME where it is an absolute path of a
// folder of the user's own, else (unset, empty, relative) the account's home.
// A HOME of another user's (a super-user run with a user's environment) makes
// the whole environment another user's: the account's home is taken and
// XDG_DATA_HOME ignored. Empty when no home is left.
std::string UserDataFolder(const HomeFacts& facts, std::string_view application);

// Owners and modes as the file system reports them (POSIX numbering: the
// super-user is 0, 022 the group's and others' write bits, 01000 sticky).
struct EntryOwnership {
    std::uint32_t owner = 0;
    std::uint32_t mode = 0;
};

// A folder on the way to the data folder must belong to the user or the
// super-user, and no one else may rename or replace what it holds: neither
// group nor others may write it, unless the sticky bit (/tmp) keeps each
// entry its owner's.
bool MayPassThrough(const EntryOwnership& folder, std::uint32_t user);

// The program's own data folder belongs to the user alone: theirs, and
// writable by nobody else (the rule ssh applies to ~/.ssh).
bool IsPrivateFolder(const EntryOwnership& folder, std::uint32_t user);

// A symbolic link is followed only when it belongs to the user or the
// super-user: another user's link could lead anywhere the user may write.
bool MayFollowLink(const EntryOwnership& link, std::uint32_t user);

// --- What the program creates --------------------------------------------

// A new values file gets what the umask allows, and always read and write
// for its owner: a umask of 0222 or 0277 must not make a file the program
// itself then treats as read-only.
std::uint32_t CreatedFileMode(std::uint32_t umask);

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
