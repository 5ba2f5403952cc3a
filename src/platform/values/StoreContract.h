#pragma once

// What a store of the values file is. Every store (posix/, portable/, windows/,
// one folder each, chosen by CMake) defines all of this; the keeper
// (PricesKeeper.h) and the choice of the place (ValuesStore.cpp) are the same
// for every store and use nothing else of it.
//
// A store decides nothing: it gathers facts from the system, hands them to
// the engine's rules (core/ValuesPlace.h, core/ValuesTrust.h,
// core/ValuesSaving.h, core/FolderTakeBack.h) and carries out what they
// decide. Facts in, actions out, and between the two the folder held.
//
// Paths are the file system's own (bytes on Unix, UTF-16 on Windows), never
// decoded to text on the way from the running program's path to the open: a
// folder whose name is no valid text still names the same folder. Nothing
// here names a type of one system; a store keeps its own in HeldFolder.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/Ladder.h"
#include "core/ValuesLoss.h"
#include "core/ValuesPlace.h"

// Only named here: a store that takes no text from Qt (the Windows store,
// tested without a toolkit) includes this without Qt's headers.
class QString;

namespace vantrel {

// The folder a values file lies in, opened once at start-up where the
// system can hold a folder open: the load and the save go into that folder
// wherever it is moved meanwhile, never into another that takes its name.
// Each store defines it (a descriptor, a handle); a store that cannot hold a
// folder leaves it null and goes by the path.
class HeldFolder;

// Where a run keeps its prices, chosen once at start-up and kept for the
// save (empty when no place is left, and then nothing is loaded or saved).
// `loss` says why the prices of this run cannot be kept, where they cannot.
// Where a folder of another account's was moved aside from the data
// folder's place, `notice` tells the user so, and `carried` holds the
// prices of its values file where the user may load them: they are loaded
// until the user's own folder holds a file.
struct HeldValuesFile {
    std::filesystem::path file;
    bool inUserDataFolder = false;
    std::shared_ptr<HeldFolder> folder{};
    ValuesLoss loss{};
    std::string notice{};
    std::optional<Prices> carried{};
};

// --- Where the file is: paths as the system gives them --------------------

// The file system's name for a path given as text.
std::filesystem::path NativePath(const QString& path);

// The running program's path as the system reports it, its bytes as they are
// where the system gives bytes (on Linux the link /proc/self/exe).
std::filesystem::path RunningExecutablePath();

// The values file that belongs to an executable: its path with the extension
// replaced by ".dat" (ValuesFilePath in the core, on the path's own units).
std::filesystem::path ValuesFilePathFor(const std::filesystem::path& executable);

// The user's data folder for this program (UserDataFolder in the core where
// the desktop follows the XDG rules, the desktop's own folder elsewhere);
// empty when there is none. Chosen by the desktop, not by the store.
std::filesystem::path UserDataFolderPath();

// --- The folder held ------------------------------------------------------

// Opens the file's folder and holds it (making the data folder where it is
// missing, when `create`); sets `loss` where that fails. In the user's data
// folder it goes only through folders that are safe to pass (MayPassThrough)
// to a folder that is the user's alone (IsPrivateFolder), without following
// another user's link.
void HoldFolder(HeldValuesFile& held, bool create);

// --- Facts in -------------------------------------------------------------

// The facts that decide whether the executable's folder can hold the values
// file (ChooseValuesPlace), found in the held folder. A folder counts as
// writable where a file could really be made in it.
ValuesFileFacts GatherValuesFileFacts(const HeldValuesFile& held, const std::filesystem::path& executable);

// What a save would find: nothing in the way (None), a read-only file left
// alone on purpose (ReadOnly), or why it cannot save (LeftAloneProblem and
// UseOfExistingFile decide).
ValuesLoss ExamineValuesFile(const HeldValuesFile& held);

// --- Actions out: the keeper's hasFile, load and save (PricesKeeper.h) ----

bool ValuesFileExists(const HeldValuesFile& held);
bool ReadValuesFile(const HeldValuesFile& held, Prices& prices);
// Writes as PlanSave decides from the facts found at the place.
ValuesLoss SaveValuesFile(const HeldValuesFile& held, const Prices& prices);

}  // namespace vantrel
