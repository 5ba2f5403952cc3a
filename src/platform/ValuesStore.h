#pragma once

// The values file on disk: the ten prices kept from one run to the next.
// Paths are the file system's own (bytes on Unix), never decoded to text on
// the way from the running program's path to the open: a folder whose name
// is no valid text still names the same folder. A failure of the file system
// never stops the program: the callers go on as if the file had held or taken
// nothing, and are told why the prices could not be kept (ValuesLoss).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include <QString>

#include "core/Ladder.h"
#include "core/ValuesLocation.h"

namespace vantrel {

// The file system's name for a path given as text.
std::filesystem::path NativePath(const QString& path);

// The running program's path as the system reports it (on Linux the bytes
// of the link /proc/self/exe).
std::filesystem::path RunningExecutablePath();

// The values file that belongs to an executable: its path with the extension
// replaced by ".dat".
std::filesystem::path ValuesFilePathFor(const std::filesystem::path& executable);

// The user's data folder for this program, from the environment's bytes
// and the password database (UserDataFolder in the core); empty when there
// is none.
std::filesystem::path UserDataFolderPath();

// The folder a location's file lies in, opened once at start-up where the
// system can hold a folder open: the load and the save go into that folder
// wherever it is moved meanwhile, never into another that takes its name.
class HeldFolder;

// Where a run keeps its prices, chosen once at start-up and kept for the
// save: beside the executable where its folder can hold the file (unless the
// rule says always the data folder), otherwise under the same name in the
// user's data folder, made then where it is missing (empty when there is
// none, and then nothing is loaded or saved). `loss` says why the prices of
// this run cannot be kept, where they cannot.
// A folder of another account's that stood where the user's data folder
// belongs (left by a run as the super-user) and was moved aside at start,
// untouched, with the prices it held where the user may load them.
struct MovedAsideFolder {
    std::filesystem::path folder;
    std::filesystem::path aside;
    std::uint32_t owner = 0;
    std::optional<Prices> prices{};
};

struct ValuesFileLocation {
    std::filesystem::path file;
    bool inUserDataFolder = false;
    std::shared_ptr<HeldFolder> folder;
    ValuesLoss loss;
    std::optional<MovedAsideFolder> movedAside{};
};
ValuesFileLocation LocateValuesFile(const std::filesystem::path& executable,
                                    const std::filesystem::path& userDataFolder,
                                    ValuesRule rule = ValuesRule::BesideExecutableFirst);

// Opens the location's folder and holds it (making the data folder where it
// is missing, when `create`); sets `loss` where that fails.
void HoldFolder(ValuesFileLocation& location, bool create);

// The facts that decide whether the executable's folder can hold the values
// file (ChooseValuesLocation), found on disk in the location's folder. A
// folder counts as writable where a file could really be made in it.
ValuesFileFacts GatherValuesFileFacts(const ValuesFileLocation& location, const std::filesystem::path& executable);

// What a save would find at the location: nothing in the way (None), a
// read-only file left alone on purpose (ReadOnly), or why it cannot save.
ValuesLoss ExamineValuesFile(const ValuesFileLocation& location);

// The load and the save at a location. Where a folder was moved aside, its
// prices are loaded until the user's own folder holds a file. In the user's data folder they go
// only through folders that are safe to pass (MayPassThrough) to a folder
// that is the user's alone (IsPrivateFolder), without following another
// user's link; the save makes missing folders there (for this user alone,
// and only inside folders of the user's own). Otherwise as the functions on
// paths below.
bool ValuesFileExists(const ValuesFileLocation& location);
bool ReadValuesFile(const ValuesFileLocation& location, Prices& prices);
// Returns why the prices were not saved; problem None when they were.
ValuesLoss SaveValuesFile(const ValuesFileLocation& location, const Prices& prices);

// Whether the path names an existing regular file, through the symbolic
// links the user may follow (MayFollowLink): a folder, a device, a pipe, a
// link loop or another user's link of that name is not the values file.
bool ValuesFileExists(const std::filesystem::path& path);

// Reads at most the first 80 bytes of an existing file into `prices`; bytes
// that a short file lacks leave zeros. A file this user may not both read
// and write, or one without any read or any write permission (which holds
// for the super-user too), is not read; nor is anything but a regular file.
// Never creates the file. Returns whether anything was read.
bool ReadValuesFile(const std::filesystem::path& path, Prices& prices);

// Replaces the file by the 80 bytes of `prices` without ever destroying the
// previous contents: the bytes go to a new file in the same folder that
// takes the old one's place only once all of them are on the disk (on Linux
// a file without a name until then, so that a save cut short leaves
// nothing). A new file gets CreatedFileMode. What
// the load would not read, and anything but a regular file (a folder,
// device, pipe, or a link that leads to no file), is left untouched. Where
// the folder takes no temporary file, an existing file is overwritten in
// place (also in a folder whose entries can only be added); a write that
// stops short there puts the old bytes back. A symbolic link the user may
// follow keeps pointing at its target, which gets the bytes; another user's
// link is left alone. The file keeps its permissions, its access control
// list and its group (written in place where the new file could not take
// them), and its owner when the super-user saves. Returns whether the save
// succeeded.
bool WriteValuesFile(const std::filesystem::path& path, const Prices& prices);

}  // namespace vantrel
