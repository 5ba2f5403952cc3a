#pragma once

// The values file as each store (ValuesStorePosix.cpp, ValuesStorePortable.cpp)
// holds it from start to end, and what each does with it; ValuesStore.cpp
// chooses the place with them. Paths are the file system's own (bytes on
// Unix), never decoded to text on the way from the running program's path to
// the open: a folder whose name is no valid text still names the same folder.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/Ladder.h"
#include "core/ValuesLoss.h"
#include "core/ValuesPlace.h"

namespace vantrel {

// The folder a values file lies in, opened once at start-up where the
// system can hold a folder open: the load and the save go into that folder
// wherever it is moved meanwhile, never into another that takes its name.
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
    std::shared_ptr<HeldFolder> folder;
    ValuesLoss loss;
    std::string notice{};
    std::optional<Prices> carried{};
};

// Opens the file's folder and holds it (making the data folder where it is
// missing, when `create`); sets `loss` where that fails. In the user's data
// folder it goes only through folders that are safe to pass (MayPassThrough)
// to a folder that is the user's alone (IsPrivateFolder), without following
// another user's link.
void HoldFolder(HeldValuesFile& held, bool create);

// The facts that decide whether the executable's folder can hold the values
// file (ChooseValuesPlace), found in the held folder. A folder counts as
// writable where a file could really be made in it.
ValuesFileFacts GatherValuesFileFacts(const HeldValuesFile& held, const std::filesystem::path& executable);

// What a save would find: nothing in the way (None), a read-only file left
// alone on purpose (ReadOnly), or why it cannot save.
ValuesLoss ExamineValuesFile(const HeldValuesFile& held);

// The keeper's hasFile, load and save (PricesKeeper.h).
bool ValuesFileExists(const HeldValuesFile& held);
bool ReadValuesFile(const HeldValuesFile& held, Prices& prices);
ValuesLoss SaveValuesFile(const HeldValuesFile& held, const Prices& prices);

}  // namespace vantrel
