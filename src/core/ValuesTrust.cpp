#include "core/ValuesTrust.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr std::uint32_t kGroupWrite = 020;
constexpr std::uint32_t kOtherWrite = 002;
constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kAnyRead = 0444;
constexpr std::uint32_t kAnyWrite = 0222;

}  // namespace

bool GroupIsOwnersAlone(std::uint32_t owner, const std::vector<std::uint32_t>& members)
{
    return !members.empty()
           && std::all_of(members.begin(), members.end(), [owner](std::uint32_t member) { return member == owner; });
}

bool GroupMattersFor(std::uint32_t mode)
{
    return (mode & kGroupWrite) != 0 && (mode & kOtherWrite) == 0;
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

bool MayMakeFolderIn(std::uint32_t parentOwner, std::uint32_t user)
{
    return parentOwner == user;
}

ValuesProblem FolderProblem(const EntryOwnership& folder)
{
    if (OthersMayWriteIn(folder))
        return ValuesProblem::OthersMayWrite;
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
    return (mode & kAnyRead) != 0 && (mode & kAnyWrite) != 0;
}

FileUse UseOfExistingFile(const ExistingFileFacts& file, std::uint32_t user)
{
    if (!PermissionsLetAnyoneUse(file.mode))
        return FileUse::LeftAlone;
    if (file.userMayRead && file.userMayWrite)
        return FileUse::LoadAndSave;
    if (file.folderIsUsersAlone && file.userMayRead && file.owner == kSuperUser && user != kSuperUser)
        return FileUse::LoadAndReplace;
    return FileUse::LeftAlone;
}

ValuesProblem LeftAloneProblem(std::uint32_t mode)
{
    return PermissionsLetAnyoneUse(mode) ? ValuesProblem::CannotUse : ValuesProblem::ReadOnly;
}

}  // namespace vantrel
