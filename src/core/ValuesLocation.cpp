/*
 * Decides where the values file lives, and whether a folder, link or existing file on the way may
 * be used, from ownership and permission facts the caller gathers. It also words the reason when
 * prices cannot be kept. Each function takes a facts struct or plain values and returns a choice,
 * a name or a text, touching no file system. The place is chosen first, folders are then judged,
 * and the file's own use, its aside name and its temporary copies are decided last.
 */
#include "core/ValuesLocation.h"

#include <algorithm>

#include "core/ValuesFile.h"

namespace vantrel {

namespace {

// Unix mode bits in octal (group write, others write, sticky), and uid 0, root.
constexpr std::uint32_t kGroupWrite = 020;
constexpr std::uint32_t kOtherWrite = 002;
constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kSuperUser = 0;
// The read, and the write, bits of owner, group and others taken together.
constexpr std::uint32_t kAnyRead = 0444;
constexpr std::uint32_t kAnyWrite = 0222;
constexpr std::uint32_t kRightWrite = 02;  // in an access list entry's three bits

bool ExecutablesFolderCanHoldTheFile(const ValuesFileFacts& facts)
{
    // The executable itself, or a link owned by someone else, is never taken as the values file.
    if (facts.isTheExecutable || facts.entry == ValuesEntry::ForeignLink)
        return false;
    // An existing file in a folder others may write is used only when it is the user's own, as
    // others could replace it there.
    if (facts.entry == ValuesEntry::RegularFile && facts.othersMayWriteFolder && !facts.fileIsUsersOwn)
        return false;
    // Otherwise a file the user may write, or one that nobody may write, stays beside the
    // executable; a file others but not the user may write sends it to the user data folder.
    if (facts.entry == ValuesEntry::RegularFile)
        return facts.userMayWriteFile || !facts.anyoneMayWriteFile;
    // For any other entry, the place depends on whether the folder can take a new file.
    return facts.folderWritable;
}

bool IsAbsolute(const std::optional<std::string>& path)
{
    // An absent, empty or relative path is not absolute.
    return path && !path->empty() && path->front() == '/';
}

// Joins without doubling the separator: a home of "/" gives "/.local".
std::string Join(std::string folder, std::string_view name)
{
    // Trailing slashes go but a lone "/" stays, so "/home/a//" joined with "x" gives "/home/a/x";
    // the folder must not be empty, as back() is read below.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.back() != '/')
        folder += '/';
    return folder += name;
}

}  // namespace

ValuesLocation ChooseValuesLocation(const ValuesFileFacts& facts, ValuesRule rule)
{
    // Only the BesideExecutableFirst rule looks beside the executable, and only when that folder
    // passes; every other case uses the user data folder.
    return rule == ValuesRule::BesideExecutableFirst && ExecutablesFolderCanHoldTheFile(facts)
               ? ValuesLocation::BesideExecutable
               : ValuesLocation::UserDataFolder;
}

std::string UserDataFolder(const HomeFacts& facts, std::string_view application)
{
    // The data-home setting is refused when it belongs to another account, and to a superuser
    // whose absolute home setting is not their own.
    const bool superUserInAnothersHome = facts.superUser && IsAbsolute(facts.home) && !facts.homeIsUsersOwn;
    if (IsAbsolute(facts.dataHome) && !facts.dataHomeIsAnothers && !superUserInAnothersHome)
        return Join(*facts.dataHome, application);
    // Falls back to the home setting when absolute and the user's own, otherwise to the account's
    // recorded home; a home of "/" yields "/.local/share/" plus the application name.
    const std::string& home = IsAbsolute(facts.home) && facts.homeIsUsersOwn ? *facts.home : facts.accountHome;
    // An empty or relative home gives the empty path.
    if (home.empty() || home.front() != '/')
        return {};
    return Join(Join(home, ".local/share"), application);
}

bool IsOwnersPrivateGroup(const GroupFacts& group, std::uint32_t owner)
{
    const auto onlyOwner = [owner](const std::vector<std::uint32_t>& accounts) {
        return std::all_of(accounts.begin(), accounts.end(),
                           [owner](std::uint32_t account) { return account == owner; });
    };
    // The group must be the owner's primary one, share the owner's name, and have no member,
    // listed or by primary group, but the owner; empty lists pass.
    return group.known && group.id == group.ownerPrimaryGroup && !group.name.empty() && group.name == group.ownerName
           && onlyOwner(group.listed) && onlyOwner(group.primaryOf);
}

namespace {

bool OthersBitLetsWrite(const EntryOwnership& folder)
{
    return (folder.mode & kOtherWrite) != 0;
}

// Named users and other groups whose write right the mask leaves.
bool NamedEntryLetsOthersWrite(const EntryOwnership& folder)
{
    if (!folder.accessList)
        return false;
    const AccessList& list = *folder.accessList;
    return std::any_of(list.named.begin(), list.named.end(), [&](const AccessEntry& entry) {
        // A named right counts only where the mask also grants write: rights 6 with mask 4 give 6
        // & 4 & 2 = 0, no write.
        const bool writes = (entry.rights & list.mask & kRightWrite) != 0;
        // A named entry for the owner, or for the owner's private group, lets nobody else write.
        return writes && (entry.isGroup ? !entry.groupIsOwnersPrivate : entry.id != folder.owner);
    });
}

// The owning group's write right: under an access list its own entry,
// after the mask, never the mask itself.
bool OwningGroupLetsOthersWrite(const EntryOwnership& folder)
{
    const bool writes = folder.accessList
                            ? (folder.accessList->owningGroupRights & folder.accessList->mask & kRightWrite) != 0
                            : (folder.mode & kGroupWrite) != 0;
    // A group that holds the owner alone lets no one else write, whatever its bits.
    return writes && !folder.groupIsOwnersAlone;
}

}  // namespace

bool OthersMayWriteIn(const EntryOwnership& folder)
{
    // True when the others bits, a named entry or the owning group let anyone but the owner write.
    return OthersBitLetsWrite(folder) || NamedEntryLetsOthersWrite(folder) || OwningGroupLetsOthersWrite(folder);
}

ValuesProblem FolderProblem(const EntryOwnership& folder)
{
    // Checked in this order, so a folder open both to others and to a shared group reports
    // OthersMayWrite.
    if (OthersBitLetsWrite(folder) || NamedEntryLetsOthersWrite(folder))
        return ValuesProblem::OthersMayWrite;
    if (OwningGroupLetsOthersWrite(folder))
        return ValuesProblem::GroupNotPrivate;
    // When nobody else may write, the reason falls to ownership: uid 0 is root, any other owner
    // another user.
    return folder.owner == kSuperUser ? ValuesProblem::BelongsToRoot : ValuesProblem::BelongsToAnotherUser;
}

bool MayPassThrough(const EntryOwnership& folder, std::uint32_t user)
{
    // A folder owned by the user or root may be passed; one others may write still passes when
    // sticky, since they then cannot rename or remove entries they do not own, as in a root-owned
    // 1777 folder.
    return (folder.owner == user || folder.owner == kSuperUser)
           && (!OthersMayWriteIn(folder) || (folder.mode & kSticky) != 0);
}

bool IsPrivateFolder(const EntryOwnership& folder, std::uint32_t user)
{
    // Stricter than passing through: only the user's own folder, and a sticky bit does not help.
    return folder.owner == user && !OthersMayWriteIn(folder);
}

FileUse UseOfExistingFile(const ExistingFileFacts& file, std::uint32_t user)
{
    // A file that no class may read, or no class may write, is left alone whatever the user's own
    // rights.
    if ((file.mode & kAnyRead) == 0 || (file.mode & kAnyWrite) == 0)
        return FileUse::LeftAlone;
    if (file.userMayRead && file.userMayWrite)
        return FileUse::LoadAndSave;
    // Reached only when the user cannot both read and write: a readable root-owned file in a
    // folder that is the user's alone is loaded and replaced, never for a root user.
    if (file.folderIsUsersAlone && file.userMayRead && file.owner == kSuperUser && user != kSuperUser)
        return FileUse::LoadAndReplace;
    return FileUse::LeftAlone;
}

std::string AsideName(std::string_view name, std::uint32_t owner)
{
    std::string aside(name);
    // For example, "v" owned by uid 1000 gives "v.made-by-uid-1000", and owned by root
    // "v.made-by-root".
    return aside += owner == kSuperUser ? ".made-by-root" : ".made-by-uid-" + std::to_string(owner);
}

std::string MovedAsideText(std::string_view folder, std::string_view aside, std::uint32_t owner, bool pricesLoaded)
{
    // Names the owner as root or another user, then says whether the moved file's prices were
    // loaded.
    std::string text = "\"" + std::string(folder) + "\" belonged to "
                       + (owner == kSuperUser ? std::string("root") : std::string("another user"))
                       + " and was moved aside to \"" + std::string(aside) + "\"";
    return text += pricesLoaded ? "; its prices were loaded." : "; it held no prices that could be loaded.";
}

bool IsLoss(const ValuesLoss& loss)
{
    // None and ReadOnly are no loss, matching the empty text ValuesLossText gives them.
    return loss.problem != ValuesProblem::None && loss.problem != ValuesProblem::ReadOnly;
}

std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment)
{
    const std::string path = "\"" + loss.path + "\"";
    std::string reason;
    switch (loss.problem) {
    case ValuesProblem::None:
    case ValuesProblem::ReadOnly: return {};
    case ValuesProblem::NoHome: reason = "no home folder is known for this account"; break;
    case ValuesProblem::DoesNotExist: reason = path + " does not exist"; break;
    case ValuesProblem::CannotMake: reason = path + " could not be made"; break;
    case ValuesProblem::OthersMayWrite: reason = "another user may write " + path; break;
    case ValuesProblem::GroupNotPrivate:
        reason = "the group \"" + loss.group + "\" is not yours alone, and it may write " + path;
        break;
    case ValuesProblem::BelongsToRoot: reason = path + " belongs to root"; break;
    case ValuesProblem::BelongsToAnotherUser: reason = path + " belongs to another user"; break;
    case ValuesProblem::ForeignLink: reason = path + " is another user's link"; break;
    case ValuesProblem::NotAFile: reason = path + " is not a file"; break;
    case ValuesProblem::CannotUse: reason = "you may not read and write " + path; break;
    case ValuesProblem::FolderGone: reason = "the folder of " + path + " was removed while Vantrel ran"; break;
    case ValuesProblem::CannotWrite: reason = path + " could not be written"; break;
    }
    // A detail follows in parentheses, e.g. CannotWrite at save: Your prices were not saved:
    // "/a/v" could not be written (disk full).
    if (!loss.detail.empty())
        reason += " (" + loss.detail + ")";
    return (moment == LossMoment::AtStart ? "Your prices will not be kept: " : "Your prices were not saved: ") + reason;
}

bool MayFollowLink(const EntryOwnership& link, std::uint32_t user)
{
    // A link is followed only when the user or root owns it.
    return link.owner == user || link.owner == kSuperUser;
}

std::uint32_t CreatedFileMode(std::uint32_t umask)
{
    // Owner read and write are always set: umask 022 gives 0644, and umask 0777 still gives 0600.
    return (0666 & ~umask) | 0600;
}

bool OverwriteInPlaceWhenFull(FileUse use, std::uint64_t existingSize)
{
    // Only a file that is loaded and saved, and already at least 80 bytes long, is overwritten in
    // place.
    return use == FileUse::LoadAndSave && existingSize >= kValuesFileSize;
}

bool IsTemporaryName(std::string_view name, std::string_view target)
{
    // The length is checked first, so the substr calls stay in range; the name must be the target,
    // then the infix, then exactly kTemporarySuffixLength characters.
    if (name.size() != target.size() + kTemporaryInfix.size() + kTemporarySuffixLength || !name.starts_with(target)
        || name.substr(target.size(), kTemporaryInfix.size()) != kTemporaryInfix)
        return false;
    const std::string_view suffix = name.substr(target.size() + kTemporaryInfix.size());
    // Each suffix character must be an ASCII letter or digit.
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool IsLeftover(std::string_view name, std::string_view target, const LeftoverFacts& facts)
{
    // All must hold: a temporary name, a regular file of the user's with one link, at most 80
    // bytes, and older than kLeftoverAgeSeconds.
    return IsTemporaryName(name, target) && facts.regularFile && facts.usersOwn && facts.links == 1
           && facts.size <= kValuesFileSize && facts.ageSeconds > kLeftoverAgeSeconds;
}

}  // namespace vantrel
