// Where a run keeps its prices, the same for every store: the store gives
// the facts and holds the folder (StoreContract.h), the engine chooses.

#include "platform/values/ValuesStore.h"

#include <memory>

#include "platform/values/StoreContract.h"

namespace vantrel {

namespace {

HeldValuesFile Locate(const std::filesystem::path& executable, const std::filesystem::path& userDataFolder,
                      ValuesRule rule)
{
    const std::filesystem::path beside = ValuesFilePathFor(executable);
    if (rule != ValuesRule::UserDataFolderAlways) {
        // The facts come from the folder held from here on, so that they hold
        // for the folder the save writes into.
        HeldValuesFile held{.file = beside, .inUserDataFolder = false};
        HoldFolder(held, false);
        if (ChooseValuesPlace(GatherValuesFileFacts(held, executable), rule) == ValuesPlace::BesideExecutable) {
            if (!IsLoss(held.loss))
                held.loss = ExamineValuesFile(held);
            return held;
        }
    }
    if (userDataFolder.empty())
        return {.file = {}, .inUserDataFolder = true, .loss = {.problem = ValuesProblem::NoHome}};
    HeldValuesFile held{.file = userDataFolder / beside.filename(), .inUserDataFolder = true};
    HoldFolder(held, true);
    if (!IsLoss(held.loss))
        held.loss = ExamineValuesFile(held);
    return held;
}

}  // namespace

PricesKeeper KeepPrices(const std::filesystem::path& executable, const std::filesystem::path& userDataFolder,
                        ValuesRule rule)
{
    return PricesKeeper(std::make_shared<const HeldValuesFile>(Locate(executable, userDataFolder, rule)));
}

}  // namespace vantrel
