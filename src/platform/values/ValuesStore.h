#pragma once

// Where the running program keeps its prices, decided by the main routine at
// start, before any window: the keeper it hands the main window. The paths
// it starts from (RunningExecutablePath, UserDataFolderPath) come from the
// store (StoreContract.h).

#include <filesystem>

#include "core/ValuesPlace.h"
#include "platform/values/PricesKeeper.h"
#include "platform/values/StoreContract.h"

namespace vantrel {

// The keeper of the prices of a program at `executable`: beside it where its
// folder can hold the values file (unless the rule says always the data
// folder, ChooseValuesPlace), otherwise under the same name in
// `userDataFolder`, made then where it is missing. The folder is held from
// here to the end of the run; the keeper's lossAtStart says why the prices
// cannot be kept, where they cannot.
PricesKeeper KeepPrices(const std::filesystem::path& executable, const std::filesystem::path& userDataFolder,
                        ValuesRule rule = ValuesRule::BesideExecutableFirst);

}  // namespace vantrel
