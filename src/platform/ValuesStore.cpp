// What every values store shares: where a run keeps its prices, and the
// functions on paths. Each store (ValuesStorePosix.cpp, ValuesStorePortable.cpp)
// gives the rest.

#include "platform/ValuesStore.h"

namespace vantrel {

ValuesFileLocation LocateValuesFile(const std::filesystem::path& executable,
                                    const std::filesystem::path& userDataFolder, ValuesRule rule)
{
    const std::filesystem::path beside = ValuesFilePathFor(executable);
    if (rule == ValuesRule::BesideExecutableFirst) {
        // The facts come from the folder held from here on, so that they hold
        // for the folder the save writes into.
        ValuesFileLocation location{beside, false, {}, {}};
        HoldFolder(location, false);
        if (ChooseValuesLocation(GatherValuesFileFacts(location, executable), rule)
            == ValuesLocation::BesideExecutable) {
            if (!IsLoss(location.loss))
                location.loss = ExamineValuesFile(location);
            return location;
        }
    }
    if (userDataFolder.empty())
        return {{}, true, nullptr, {ValuesProblem::NoHome, {}, {}}};
    ValuesFileLocation location{userDataFolder / beside.filename(), true, {}, {}};
    HoldFolder(location, true);
    if (!IsLoss(location.loss))
        location.loss = ExamineValuesFile(location);
    return location;
}

bool ValuesFileExists(const std::filesystem::path& path)
{
    return ValuesFileExists(ValuesFileLocation{path, false, {}, {}});
}

bool ReadValuesFile(const std::filesystem::path& path, Prices& prices)
{
    return ReadValuesFile(ValuesFileLocation{path, false, {}, {}}, prices);
}

bool WriteValuesFile(const std::filesystem::path& path, const Prices& prices)
{
    return SaveValuesFile(ValuesFileLocation{path, false, {}, {}}, prices).problem == ValuesProblem::None;
}

}  // namespace vantrel
