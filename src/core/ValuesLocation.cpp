#include "core/ValuesLocation.h"

#include <algorithm>

#include "core/ValuesFile.h"

namespace vantrel {

namespace {

constexpr std::uint32_t kGroupWrite = 020;
constexpr std::uint32_t kOtherWrite = 002;
constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kSuperUser = 0;
constexpr std::uint32_t kAnyRead = 0444;
constexpr std::uint32_t kAnyWrite = 0222;

bool ExecutablesFolderCanHoldTheFile(const ValuesFileFacts& facts)
{
    if (facts.isTheExecutable || facts.entry == ValuesEntry::ForeignLink)
        return false;
    if (facts.entry == ValuesEntry::RegularFile && facts.othersMayWriteFolder && !facts.fileIsUsersOwn)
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
    const bool superUserInAnothersHome = facts.superUser && IsAbsolute(facts.home) && !facts.homeIsUsersOwn;
    if (IsAbsolute(facts.dataHome) && !facts.dataHomeIsAnothers && !superUserInAnothersHome)
        return Join(*facts.dataHome, application);
    const std::string& home = IsAbsolute(facts.home) && facts.homeIsUsersOwn ? *facts.home : facts.accountHome;
    if (home.empty() || home.front() != '/')
        return {};
    return Join(Join(home, ".local/share"), application);
}

bool GroupIsOwnersAlone(std::uint32_t owner, const std::vector<std::uint32_t>& members)
{
    return !members.empty()
           && std::all_of(members.begin(), members.end(), [owner](std::uint32_t member) { return member == owner; });
}

bool OthersMayWriteIn(const EntryOwnership& folder)
{
    return (folder.mode & kOtherWrite) != 0 || ((folder.mode & kGroupWrite) != 0 && !folder.groupIsOwnersAlone);
}

bool MayPassThrough(const EntryOwnership& folder, std::uint32_t user)
{
    return (folder.owner == user || folder.owner == kSuperUser)
           && (!OthersMayWriteIn(folder) || (folder.mode & kSticky) != 0);
}

bool IsPrivateFolder(const EntryOwnership& folder, std::uint32_t user)
{
    return folder.owner == user && !OthersMayWriteIn(folder);
}

FileUse UseOfExistingFile(const ExistingFileFacts& file, std::uint32_t user)
{
    if ((file.mode & kAnyRead) == 0 || (file.mode & kAnyWrite) == 0)
        return FileUse::LeftAlone;
    if (file.userMayRead && file.userMayWrite)
        return FileUse::LoadAndSave;
    if (file.folderIsUsersAlone && file.userMayRead && file.owner == kSuperUser && user != kSuperUser)
        return FileUse::LoadAndReplace;
    return FileUse::LeftAlone;
}

std::string AsideName(std::string_view name, std::uint32_t owner)
{
    std::string aside(name);
    return aside += owner == kSuperUser ? ".made-by-root" : ".made-by-uid-" + std::to_string(owner);
}

bool IsLoss(const ValuesLoss& loss)
{
    return loss.problem != ValuesProblem::None && loss.problem != ValuesProblem::ReadOnly;
}

std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment)
{
    const std::string path = "\"" + loss.path + "\"";
    const std::string admin = "ask whoever looks after this computer to ";
    const std::string then = moment == LossMoment::AtStart ? ", then start Vantrel again" : ", then try again";
    // The system's own words (loss.detail) stay out: the user is told what
    // to do instead.
    std::string reason;
    std::string advice;
    switch (loss.problem) {
    case ValuesProblem::None:
    case ValuesProblem::ReadOnly: return {};
    case ValuesProblem::NoHome:
        reason = "no home folder is known for this account";
        advice = "Ask whoever looks after this computer to give your account a home folder";
        break;
    case ValuesProblem::DoesNotExist:
        reason = path + " does not exist";
        advice = "Start Vantrel from a folder of your own, or " + admin + "make that folder for you";
        break;
    case ValuesProblem::CannotMake:
        reason = path + " could not be made";
        advice = "Make room on the disk, or start Vantrel from a folder of your own";
        break;
    case ValuesProblem::OthersMayWrite:
        reason = "another user may write " + path;
        advice = "Start Vantrel from a folder of your own, or " + admin + "let only you write that folder";
        break;
    case ValuesProblem::BelongsToRoot:
        reason = path + " belongs to root";
        advice = "Start Vantrel from a folder of your own, or " + admin + "give that folder to you";
        break;
    case ValuesProblem::BelongsToAnotherUser:
        reason = path + " belongs to another user";
        advice = "Start Vantrel from a folder of your own, or " + admin + "give that folder to you";
        break;
    case ValuesProblem::ForeignLink:
        reason = path + " is another user's link";
        advice = "Start Vantrel from a folder of your own, or " + admin + "remove that link";
        break;
    case ValuesProblem::NotAFile:
        reason = path + " is not a file";
        advice = "Move what stands there out of the way" + then;
        break;
    case ValuesProblem::CannotUse:
        reason = "you may not read and write " + path;
        advice = "Start Vantrel from a folder of your own, or " + admin + "let you read and write that file";
        break;
    case ValuesProblem::FolderGone:
        reason = "the folder of " + path + " was removed while Vantrel ran";
        advice = "Note down your prices before you close Vantrel";
        break;
    case ValuesProblem::CannotWrite:
        reason = path + " could not be written";
        advice = "Make room on the disk" + then;
        break;
    }
    return (moment == LossMoment::AtStart ? "Your prices will not be kept: " : "Your prices were not saved: ") + reason
           + ". " + advice;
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
