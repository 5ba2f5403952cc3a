/*
 * Decides where the values file lives, names it after the executable, and works out the user's
 * data folder. ChooseValuesPlace sends the run to the data folder under the always rule, or when
 * the rule asks for a folder of the user's own and this one is not. Otherwise,
 * ExecutablesFolderCanHoldTheFile decides.
 */
#include "core/ValuesPlace.h"

namespace vantrel {

namespace {

bool ExecutablesFolderCanHoldTheFile(const ValuesFileFacts& facts)
{
    if (facts.isTheExecutable || facts.entry == ValuesEntry::ForeignLink)
        return false;
    if (facts.entry == ValuesEntry::RegularFile && facts.othersMayWriteFolder && !facts.fileIsUsersOwn)
        return false;
    // A regular file that nobody may write stays beside the executable, where it is left alone;
    // one that only others may write sends the run to the data folder.
    if (facts.entry == ValuesEntry::RegularFile)
        return facts.userMayWriteFile || !facts.anyoneMayWriteFile;
    // With nothing there, or something other than a file, the folder's own write right decides.
    return facts.folderWritable;
}

bool IsAbsolute(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

// Joins without doubling the separator: a home of "/" gives "/.local".
std::string Join(std::string folder, std::string_view name)
{
    // Trailing separators are trimmed to one, so "/x//" joined with "a" gives "/x/a".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.back() != '/')
        folder += '/';
    return folder += name;
}

}  // namespace

std::string ValuesFilePath(std::string_view executablePath, std::string_view separators)
{
    // "/opt/v/vantrel.exe" with separators "/" gives "/opt/v/vantrel.dat". For "/opt/v.d/vantrel",
    // the last match is a '/', so nothing is cut and the result is "/opt/v.d/vantrel.dat".
    const std::size_t last = executablePath.find_last_of(std::string(separators) + '.');
    std::string_view stem = executablePath;
    if (last != std::string_view::npos && executablePath[last] == '.')
        stem = executablePath.substr(0, last);
    return std::string(stem) + ".dat";
}

ValuesPlace ChooseValuesPlace(const ValuesFileFacts& facts, ValuesRule rule)
{
    if (rule == ValuesRule::UserDataFolderAlways
        || (rule == ValuesRule::BesideUsersOwnFolderFirst && !facts.folderIsUsersOwn))
        return ValuesPlace::UserDataFolder;
    return ExecutablesFolderCanHoldTheFile(facts) ? ValuesPlace::BesideExecutable : ValuesPlace::UserDataFolder;
}

std::string UserDataFolder(const HomeFacts& facts, std::string_view application)
{
    // When the super-user runs with another user's absolute HOME, XDG_DATA_HOME is ignored and the
    // account's home is used, because homeIsUsersOwn is false.
    const bool superUserInAnothersHome = facts.superUser && IsAbsolute(facts.home) && !facts.homeIsUsersOwn;
    if (IsAbsolute(facts.dataHome) && !facts.dataHomeIsAnothers && !superUserInAnothersHome)
        return Join(*facts.dataHome, application);
    const std::string& home = IsAbsolute(facts.home) && facts.homeIsUsersOwn ? *facts.home : facts.accountHome;
    // A relative or empty home, including an empty account home, gives the empty string rather
    // than a relative path.
    if (home.empty() || home.front() != '/')
        return {};
    return Join(Join(home, ".local/share"), application);
}

}  // namespace vantrel
