#pragma once

// Where a run keeps its prices: beside the executable wherever that folder
// can hold the values file, otherwise in the user's own data folder. The
// platform layer finds out the facts (the environment, owners and modes)
// once at start-up; these rules alone decide.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Characters that end a folder name in an executable's path.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/:";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The values file beside an executable: its path with the extension
// replaced by ".dat", everything from the last "." cut unless a separator
// comes after it.
std::string ValuesFilePath(std::string_view executablePath, std::string_view separators = kPathSeparators);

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
    bool folderIsUsersOwn = false;      // the executable's folder belongs to this user's account itself
};

// Which of the two folders holds the values file.
enum class ValuesPlace { BesideExecutable, UserDataFolder };

// Which places a build of the program uses: a copy run from its own folder
// keeps its prices beside itself where it can; a copy installed for every
// user of the machine (by a package) keeps each user's in that user's data
// folder. Where one executable serves both (Windows: a zip unpacked in the
// user's folder or on a stick, or installed under Program Files, which an
// elevated run may write), it keeps them beside itself only where the
// folder is the user's own.
enum class ValuesRule { BesideExecutableFirst, UserDataFolderAlways, BesideUsersOwnFolderFirst };

// The executable's folder cannot hold the file when it is not writable and
// holds no values file, or holds one that others may write but this user
// may not (left there by another user, the super-user say), or a link of
// another user's, or, where other users may put files in it (/tmp, a team's
// folder), a file that is not this user's: a stranger's prices are never
// loaded. The program itself is never its own values file. A file
// that nobody may write stays beside the executable, where it is neither
// loaded nor replaced.
ValuesPlace ChooseValuesPlace(const ValuesFileFacts& facts, ValuesRule rule = ValuesRule::BesideExecutableFirst);

// --- The user's data folder ----------------------------------------------

// The environment and the account that the data folder is worked out from;
// texts are the file system's bytes.
struct HomeFacts {
    std::optional<std::string> home{};      // HOME, unset when absent
    std::optional<std::string> dataHome{};  // XDG_DATA_HOME, unset when absent
    std::string accountHome{};              // the running user's home in the password database; empty when none
    bool homeIsUsersOwn = false;            // HOME names a folder that belongs to the running user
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

}  // namespace vantrel
