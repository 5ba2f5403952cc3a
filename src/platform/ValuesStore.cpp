// Where a run keeps its prices, the same for every store: each store
// (ValuesStorePosix.cpp, ValuesStorePortable.cpp) gives the rest.

#include "platform/ValuesStore.h"

#include <memory>

#include "platform/HeldValuesFile.h"

namespace vantrel {

namespace {

HeldValuesFile Locate(const std::filesystem::path& executable, const std::filesystem::path& userDataFolder,
                      ValuesRule rule)
{
    const std::filesystem::path beside = ValuesFilePathFor(executable);
    if (rule == ValuesRule::BesideExecutableFirst) {
        // The facts come from the folder held from here on, so that they hold
        // for the folder the save writes into.
        HeldValuesFile held{beside, false, {}, {}};
        HoldFolder(held, false);
        if (ChooseValuesPlace(GatherValuesFileFacts(held, executable), rule) == ValuesPlace::BesideExecutable) {
            if (!IsLoss(held.loss))
                held.loss = ExamineValuesFile(held);
            return held;
        }
    }
    if (userDataFolder.empty())
        return {{}, true, nullptr, {ValuesProblem::NoHome, {}, {}}};
    HeldValuesFile held{userDataFolder / beside.filename(), true, {}, {}};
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
