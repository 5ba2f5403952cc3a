#pragma once

// Where the running program keeps its prices, decided by the main routine at
// start, before any window: the keeper it hands the main window. Paths are
// the file system's own (bytes on Unix), never decoded to text on the way
// from the running program's path to the open.

#include <filesystem>

#include <QString>

#include "core/ValuesPlace.h"
#include "platform/PricesKeeper.h"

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

// The keeper of the prices of a program at `executable`: beside it where its
// folder can hold the values file (unless the rule says always the data
// folder, ChooseValuesPlace), otherwise under the same name in
// `userDataFolder`, made then where it is missing. The folder is held from
// here to the end of the run; the keeper's lossAtStart says why the prices
// cannot be kept, where they cannot.
PricesKeeper KeepPrices(const std::filesystem::path& executable, const std::filesystem::path& userDataFolder,
                        ValuesRule rule = ValuesRule::BesideExecutableFirst);

}  // namespace vantrel
