/*
 * Judges folders, links and files from their owners, modes and access lists, so the program reads
 * and writes prices only where no other account can tamper. The helpers in the unnamed namespace
 * split "others may write" into the others' bit, named entries and the owning group, and
 * FolderProblem uses that split to explain a refusal. IsOwnersPrivateGroup decides whether the
 * group bit or entry counts at all. UseOfExistingFile applies the folder verdicts, gathered
 * beforehand, to a file that is already there.
 */
#include "core/ValuesTrust.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr std::uint32_t kGroupWrite = 020;
constexpr std::uint32_t kOtherWrite = 002;
constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kAnyRead = 0444;
constexpr std::uint32_t kAnyWrite = 0222;
constexpr std::uint32_t kRightWrite = 02;  // in an access list entry's three bits

bool OthersBitLetsWrite(const EntryOwnership& folder)
{
    // An access list that could not be read may grant anything, so it counts as letting others
    // write.
    return (folder.mode & kOtherWrite) != 0 || folder.accessListUnreadable;
}

// Named users and other groups whose write right the mask leaves.
bool NamedEntryLetsOthersWrite(const EntryOwnership& folder)
{
    if (!folder.accessList)
        return false;
    const AccessList& list = *folder.accessList;
    return std::any_of(list.named.begin(), list.named.end(), [&](const AccessEntry& entry) {
        // Rights are masked first, so an entry with rights 6 under mask 5 keeps 4, read only, and
        // does not count.
        const bool writes = (entry.rights & list.mask & kRightWrite) != 0;
        // A named user entry for the folder's owner is the owner, not another; a named group
        // counts unless it is the owner's private group.
        return writes && (entry.isGroup ? !entry.groupIsOwnersPrivate : entry.id != folder.owner);
    });
}

// The owning group's write right: under an access list its own entry,
// after the mask, never the mask itself.
bool OwningGroupLetsOthersWrite(const EntryOwnership& folder)
{
    // With an access list the mode's group bits are the mask, so the owning group's own entry is
    // read instead.
    const bool writes = folder.accessList
                            ? (folder.accessList->owningGroupRights & folder.accessList->mask & kRightWrite) != 0
                            : (folder.mode & kGroupWrite) != 0;
    return writes && !folder.groupIsOwnersAlone;
}

}  // namespace

bool IsOwnersPrivateGroup(const GroupFacts& group, std::uint32_t owner)
{
    // An empty list passes here, so a group with no listed members or no primary accounts is not
    // ruled out by that alone.
    const auto onlyOwner = [owner](const std::vector<std::uint32_t>& accounts) {
        return std::all_of(accounts.begin(), accounts.end(),
                           [owner](std::uint32_t account) { return account == owner; });
    };
    // Unlike onlyOwner this needs a non-empty list: enumeration must at least have found the
    // group's own entry.
    const auto onlyItself = [&group](const std::vector<std::string>& names) {
        return !names.empty() && std::all_of(names.begin(), names.end(), [&group](const std::string& name) {
            return name == group.name;
        });
    };
    return group.known && group.id == group.ownerPrimaryGroup && !group.name.empty() && group.name == group.ownerName
           && onlyOwner(group.listed) && onlyOwner(group.primaryOf) && group.everySourceListed
           && onlyItself(group.entriesWithItsNumber);
}

bool GroupMattersFor(std::uint32_t mode)
{
    // When others may already write, knowing the group's members cannot change OthersMayWriteIn.
    return (mode & kGroupWrite) != 0 && (mode & kOtherWrite) == 0;
}

bool OthersMayWriteIn(const EntryOwnership& folder)
{
    return OthersBitLetsWrite(folder) || NamedEntryLetsOthersWrite(folder) || OwningGroupLetsOthersWrite(folder);
}

bool MayPassThrough(const EntryOwnership& folder, std::uint32_t user)
{
    // For example, /tmp owned by root with mode 01777 lets others write, but the sticky bit lets
    // it be passed.
    return (folder.owner == user || folder.owner == kSuperUser)
           && (!OthersMayWriteIn(folder) || (folder.mode & kSticky) != 0);
}

bool IsPrivateFolder(const EntryOwnership& folder, std::uint32_t user)
{
    return folder.owner == user && !OthersMayWriteIn(folder);
}

bool MayMakeFolderIn(std::uint32_t parentOwner, std::uint32_t user)
{
    return parentOwner == user;
}

ValuesProblem FolderProblem(const EntryOwnership& folder, std::uint32_t user)
{
    // The user is told of the group of a folder of their own, which they
    // may have thought theirs alone.
    if (folder.owner == user && !OthersBitLetsWrite(folder) && !NamedEntryLetsOthersWrite(folder)
        && OwningGroupLetsOthersWrite(folder))
        return ValuesProblem::GroupNotPrivate;
    if (OthersMayWriteIn(folder))
        return ValuesProblem::OthersMayWrite;
    // No one else may write, so the folder fails on ownership alone.
    return folder.owner == kSuperUser ? ValuesProblem::BelongsToRoot : ValuesProblem::BelongsToAnotherUser;
}

const char* OwnerWords(std::uint32_t owner)
{
    return owner == kSuperUser ? "root" : "another user";
}

bool MayFollowLink(const EntryOwnership& link, std::uint32_t user)
{
    return link.owner == user || link.owner == kSuperUser;
}

bool PermissionsLetAnyoneUse(std::uint32_t mode)
{
    // Mode 0444 has no write bit, so this is false and the file is left alone even for the
    // super-user.
    return (mode & kAnyRead) != 0 && (mode & kAnyWrite) != 0;
}

FileUse UseOfExistingFile(const ExistingFileFacts& file, std::uint32_t user)
{
    if (!PermissionsLetAnyoneUse(file.mode))
        return FileUse::LeftAlone;
    // A super-user run is never treated as finding root's leftover: root's own file goes through
    // the owner check below.
    const bool rootsLeftover = file.owner == kSuperUser && user != kSuperUser;
    if (file.inFolderMovedAside)
        return rootsLeftover && file.userMayRead ? FileUse::LoadAndReplace : FileUse::LeftAlone;
    if (file.owner == user)
        return file.userMayRead && file.userMayWrite ? FileUse::LoadAndSave : FileUse::LeftAlone;
    if (rootsLeftover) {
        // In the user's private folder root's file is replaced by a new file of the user's, so a
        // root-owned file gets no further writes.
        if (file.folderIsUsersAlone && file.userMayRead)
            return FileUse::LoadAndReplace;
        return file.userMayRead && file.userMayWrite ? FileUse::LoadAndSave : FileUse::LeftAlone;
    }
    // Another account's: whatever the rights, its bytes are that account's
    // to choose, and a link it keeps would read every save.
    return file.folderIsUsersAlone ? FileUse::SetAside : FileUse::LeftAlone;
}

ValuesProblem LeftAloneProblem(std::uint32_t mode)
{
    // A mode that lets someone use it means this user's rights are what stop the save.
    return PermissionsLetAnyoneUse(mode) ? ValuesProblem::CannotUse : ValuesProblem::ReadOnly;
}

}  // namespace vantrel
