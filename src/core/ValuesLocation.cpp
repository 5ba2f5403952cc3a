#include "core/ValuesLocation.h"

#include <algorithm>

#include "core/ValuesFile.h"

namespace vantrel {

namespace {

constexpr std::uint32_t kOthersWrite = 022;
constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kSuperUser = 0;

bool ExecutablesFolderCanHoldTheFile(const ValuesFileFacts& facts)
{
    if (facts.isTheExecutable || facts.entry == ValuesEntry::ForeignLink)
        return false;
    if (facts.entry == ValuesEntry::RegularFile)
        return facts.userMayWriteFile || !facts.anyoneMayWriteFile;
    return facts.folderWritable;
}

bool IsAbsolute(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

// Joins without doubling the separator: a home of "/" gives "/.local".
std::string Join(std::string folder, std::string_view name)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.back() != '/')
        folder += '/';
    return folder += name;
}

}  // namespace

ValuesLocation ChooseValuesLocation(const ValuesFileFacts& facts, ValuesRule rule)
{
    return rule == ValuesRule::BesideExecutableFirst && ExecutablesFolderCanHoldTheFile(facts)
               ? ValuesLocation::BesideExecutable
               : ValuesLocation::UserDataFolder;
}

std::string UserDataFolder(const HomeFacts& facts, std::string_view application)
{
    const bool homeIsAnothers = IsAbsolute(facts.home) && !facts.homeIsUsersOwn;
    if (!homeIsAnothers && IsAbsolute(facts.dataHome))
        return Join(*facts.dataHome, application);
    const std::string& home = IsAbsolute(facts.home) && facts.homeIsUsersOwn ? *facts.home : facts.accountHome;
    if (home.empty() || home.front() != '/')
        return {};
    return Join(Join(home, ".local/share"), application);
}

bool MayPassThrough(const EntryOwnership& folder, std::uint32_t user)
{
    return (folder.owner == user || folder.owner == kSuperUser)
           && ((folder.mode & kOthersWrite) == 0 || (folder.mode & kSticky) != 0);
}

bool IsPrivateFolder(const EntryOwnership& folder, std::uint32_t user)
{
    return folder.owner == user && (folder.mode & kOthersWrite) == 0;
}

bool MayFollowLink(const EntryOwnership& link, std::uint32_t user)
{
    return link.owner == user || link.owner == kSuperUser;
}

std::uint32_t CreatedFileMode(std::uint32_t umask)
{
    return (0666 & ~umask) | 0600;
}

bool IsTemporaryName(std::string_view name, std::string_view target)
{
    if (name.size() != target.size() + kTemporaryInfix.size() + kTemporarySuffixLength || !name.starts_with(target)
        || name.substr(target.size(), kTemporaryInfix.size()) != kTemporaryInfix)
        return false;
    const std::string_view suffix = name.substr(target.size() + kTemporaryInfix.size());
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool IsLeftover(std::string_view name, std::string_view target, const LeftoverFacts& facts)
{
    return IsTemporaryName(name, target) && facts.regularFile && facts.usersOwn && facts.links == 1
           && facts.size <= kValuesFileSize && facts.ageSeconds > kLeftoverAgeSeconds;
}

}  // namespace vantrel
