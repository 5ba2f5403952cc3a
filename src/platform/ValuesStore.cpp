// What every values store shares: where a run keeps its prices, and the
// functions on paths. Each store (ValuesStorePosix.cpp, ValuesStorePortable.cpp)
// gives the rest.

#include "platform/ValuesStore.h"

namespace vantrel {

ValuesFileLocation LocateValuesFile(const std::filesystem::path& executable,
                                    const std::filesystem::path& userDataFolder, ValuesRule rule)
{
    const std::filesystem::path beside = ValuesFilePathFor(executable);
    if (rule == ValuesRule::BesideExecutableFirst
        && ChooseValuesLocation(GatherValuesFileFacts(beside, executable), rule) == ValuesLocation::BesideExecutable)
        return {beside, false};
    if (userDataFolder.empty())
        return {{}, true};
    return {userDataFolder / beside.filename(), true};
}

bool ValuesFileExists(const std::filesystem::path& path)
{
    return ValuesFileExists(ValuesFileLocation{path, false});
}

bool ReadValuesFile(const std::filesystem::path& path, Prices& prices)
{
    return ReadValuesFile(ValuesFileLocation{path, false}, prices);
}

bool WriteValuesFile(const std::filesystem::path& path, const Prices& prices)
{
    return SaveValuesFile(ValuesFileLocation{path, false}, prices);
}

}  // namespace vantrel
