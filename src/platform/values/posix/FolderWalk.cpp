#include "platform/values/posix/FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

#include "core/FolderTakeBack.h"
#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "platform/values/posix/Accounts.h"
#include "platform/values/posix/FolderSync.h"
#include "platform/values/posix/KernelFeatures.h"

namespace vantrel {

namespace {

// A folder is only passed through and named: no read right is needed where
// the system allows.
const int kFolderOpen = PassThroughFolderFlags();
// More links than this on one way is a loop, as for the system's own lookups.
constexpr int kMaxLinks = 40;

// Sets the mode of the entry open at `fd` through that descriptor, never by
// a name that could be swapped meanwhile; a descriptor opened only to pass
// through a folder takes it through /proc, which names the same entry.
bool ChangeMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return true;
    if (errno != EBADF)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::chmod(self.c_str(), mode) == 0;
}

// The text of the symbolic link `name` in `folder`.
std::optional<std::string> ReadLink(int folder, const std::string& name)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length <= 0 || std::size_t(length) >= target.size())
        return std::nullopt;
    target.resize(std::size_t(length));
    return target;
}

// How the folders on a way are opened: whether each must be safe to pass
// (MayPassThrough) and whether missing ones are made.
struct Walk {
    bool safeFolders = false;
    bool create = false;
    ValuesLoss* loss = nullptr;  // told why the walk stopped, where it is given
};

Descriptor Fail(const Walk& walk, ValuesLoss loss)
{
    if (walk.loss && walk.loss->problem == ValuesProblem::None)
        *walk.loss = std::move(loss);
    return Descriptor();
}

Descriptor Fail(const Walk& walk, ValuesProblem problem, const std::string& path, std::string detail = {})
{
    return Fail(walk, ValuesLoss{.problem = problem, .path = path, .detail = std::move(detail)});
}

// Why a folder may not be passed or used, in the user's terms.
ValuesLoss FolderLoss(const EntryOwnership& folder, const std::string& path)
{
    return {.problem = FolderProblem(folder, RunningUser()), .path = path, .group = folder.groupName};
}

std::string Child(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

Descriptor OpenFolder(int start, const std::string& path, const Walk& walk, int& links);

// One name inside `folder` (at `folderPath`), a folder itself; a symbolic
// link is followed only where MayFollowLink allows, and a missing folder is
// made only inside a folder of the user's own, never in another user's home.
Descriptor OpenSubfolder(int folder, const std::string& folderPath, const std::string& name, const Walk& walk,
                         int& links)
{
    const std::string path = Child(folderPath, name);
    Descriptor next(::openat(folder, name.c_str(), kFolderOpen | O_NOFOLLOW));
    struct stat status{};
    if (!next.valid() && errno == ENOENT) {
        struct stat parent{};
        if (!walk.create || ::fstat(folder, &parent) != 0)
            return Fail(walk, ValuesProblem::DoesNotExist, path);
        // Say whose the folder is where none may be made.
        if (!MayMakeFolderIn(std::uint32_t(parent.st_uid), RunningUser()))
            return Fail(walk, ValuesProblem::DoesNotExist, path,
                        "\"" + (folderPath.empty() ? std::string(".") : folderPath) + "\" belongs to "
                            + OwnerWords(std::uint32_t(parent.st_uid)));
        const bool made = ::mkdirat(folder, name.c_str(), kCreatedFolderMode) == 0;
        if (!made && errno != EEXIST)
            return Fail(walk, SystemLoss(ValuesProblem::CannotMake, path, errno));
        next = Descriptor(::openat(folder, name.c_str(), kFolderOpen | O_NOFOLLOW));
        // The umask narrowed the mode; the folder made is the user's alone
        // whatever it was, and its name is on the disk before anything goes
        // into it (its parent, if made too, was synced in its own).
        if (made && next.valid() && ::fstat(next.get(), &status) == 0 && status.st_uid == RunningUser()
            && (!ChangeMode(next.get(), kCreatedFolderMode) || !SyncFolder(folder)))
            return Fail(walk, SystemLoss(ValuesProblem::CannotMake, path, errno));
    }
    if (!next.valid()) {
        // Not a folder: a link, which may be followed, or anything else.
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return Fail(walk, errno == ENOENT ? ValuesProblem::DoesNotExist : ValuesProblem::CannotUse, path);
        if (!S_ISLNK(status.st_mode))
            return Fail(walk, S_ISDIR(status.st_mode) ? ValuesProblem::CannotUse : ValuesProblem::NotAFile, path);
        if (!MayFollowLink(Ownership(status), RunningUser()))
            return Fail(walk, ValuesProblem::ForeignLink, path);
        const std::optional<std::string> target = ReadLink(folder, name);
        if (!target || ++links > kMaxLinks)
            return Fail(walk, ValuesProblem::NotAFile, path);
        next = OpenFolder(folder, *target, walk, links);
        if (!next.valid())
            return next;
    }
    if (::fstat(next.get(), &status) != 0 || !S_ISDIR(status.st_mode))
        return Fail(walk, ValuesProblem::NotAFile, path);
    if (walk.safeFolders) {
        if (const EntryOwnership ownership = FolderOwnership(next.get(), status);
            !MayPassThrough(ownership, RunningUser()))
            return Fail(walk, FolderLoss(ownership, path));
    }
    return next;
}

// The folder at `path` (from `start` where it is relative), one name at a
// time, so that no link on the way is followed unchecked.
Descriptor OpenFolder(int start, const std::string& path, const Walk& walk, int& links)
{
    const bool absolute = path.starts_with('/');
    Descriptor folder(::openat(start, absolute ? "/" : ".", kFolderOpen));
    std::string done = absolute ? "/" : "";
    struct stat status{};
    if (!folder.valid() || ::fstat(folder.get(), &status) != 0)
        return Fail(walk, ValuesProblem::DoesNotExist, absolute ? "/" : ".");
    if (walk.safeFolders) {
        if (const EntryOwnership ownership = FolderOwnership(folder.get(), status);
            !MayPassThrough(ownership, RunningUser()))
            return Fail(walk, FolderLoss(ownership, absolute ? "/" : "."));
    }
    std::size_t begin = 0;
    while (begin < path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty() || name == ".")
            continue;
        folder = OpenSubfolder(folder.get(), done, name, walk, links);
        if (!folder.valid())
            return folder;
        done = Child(done, name);
    }
    return folder;
}

// Moves the folder `name` of another account aside (MayTakeBack has allowed
// it) under a name that says whose it is, inside the user's own folder,
// untouched; the user's own takes its place. Returns the new folder's
// descriptor; `moved` tells where the old one went.
Descriptor TakeBack(int parent, const std::string& parentPath, const std::string& name, const struct stat& foreign,
                    const Walk& walk, std::optional<MovedAside>& moved)
{
    const std::uint32_t owner = std::uint32_t(foreign.st_uid);
    std::string aside = AsideName(name, owner);
    struct stat taken{};
    for (int attempt = 2;
         ::fstatat(parent, aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 && attempt < kAsideAttempts; ++attempt)
        aside = AsideName(name, owner, attempt);
    if (::renameat(parent, name.c_str(), parent, aside.c_str()) != 0)
        return Descriptor();
    moved = MovedAside{.path = Child(parentPath, name),
                       .asidePath = Child(parentPath, aside),
                       .owner = owner,
                       .folder = Descriptor(::openat(parent, aside.c_str(), kFolderOpen | O_NOFOLLOW))};
    if (!SyncFolder(parent))
        return Descriptor();
    int links = 0;
    return OpenSubfolder(parent, parentPath, name, walk, links);
}

}  // namespace

std::optional<Place> OpenPlace(const std::filesystem::path& file, bool inUserDataFolder, bool create, ValuesLoss* loss,
                               std::optional<MovedAside>* moved)
{
    if (file.empty() || !file.has_filename())
        return std::nullopt;
    const Walk walk{.safeFolders = inUserDataFolder, .create = inUserDataFolder && create, .loss = loss};
    int links = 0;
    const std::string folderPath = file.parent_path().native();
    if (!inUserDataFolder) {
        Descriptor folder = OpenFolder(AT_FDCWD, folderPath.empty() ? std::string(".") : folderPath, walk, links);
        if (!folder.valid())
            return std::nullopt;
        return Place{.folder = std::move(folder), .name = file.filename().native()};
    }
    // The data folder itself is opened on its own, so that what stands in
    // its place can be judged and, where it is another account's, moved.
    const std::filesystem::path dataFolder = file.parent_path();
    const std::string above = dataFolder.parent_path().native();
    const std::string name = dataFolder.filename().native();
    Descriptor parent = OpenFolder(AT_FDCWD, above.empty() ? std::string(".") : above, walk, links);
    if (!parent.valid())
        return std::nullopt;
    ValuesLoss problem;
    Descriptor folder = OpenSubfolder(parent.get(), above, name,
                                      Walk{.safeFolders = true, .create = walk.create, .loss = &problem}, links);
    struct stat status{};
    const auto isPrivate = [&] {
        return folder.valid() && ::fstat(folder.get(), &status) == 0
               && IsPrivateFolder(FolderOwnership(folder.get(), status), RunningUser());
    };
    if (!isPrivate()) {
        struct stat standing{};
        const bool found = ::fstatat(parent.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0;
        const bool anothersFolder = found && S_ISDIR(standing.st_mode) && standing.st_uid != RunningUser();
        if (problem.problem == ValuesProblem::None)
            problem = anothersFolder ? FolderLoss(FolderOwnership(-1, standing), dataFolder.native())
                                     : FolderLoss(FolderOwnership(folder.get(), status), dataFolder.native());
        struct stat parentStatus{};
        const StandingFolderFacts facts{.isFolder = found && S_ISDIR(standing.st_mode),
                                        .owner = std::uint32_t(standing.st_uid),
                                        .parentOwner = ::fstat(parent.get(), &parentStatus) == 0
                                                           ? std::uint32_t(parentStatus.st_uid)
                                                           : kUnknownAccount};
        if (MayTakeBack(facts, RunningUser(), create) && moved)
            folder = TakeBack(parent.get(), above, name, standing, walk, *moved);
        if (!isPrivate()) {
            if (loss && loss->problem == ValuesProblem::None)
                *loss = problem;
            return std::nullopt;
        }
    }
    return Place{.folder = std::move(folder), .name = file.filename().native()};
}

Found Resolve(Place& place, struct stat& status)
{
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (::fstatat(place.folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return (errno == ENOENT || errno == ENOTDIR) && links == 0 ? Found::Missing : Found::Other;
        if (!S_ISLNK(status.st_mode))
            return S_ISREG(status.st_mode) ? Found::File : Found::Other;
        if (!MayFollowLink(Ownership(status), RunningUser()))
            return Found::ForeignLink;
        std::optional<std::string> link = ReadLink(place.folder.get(), place.name);
        if (!link)
            return Found::Other;
        std::string& target = *link;
        const std::size_t slash = target.rfind('/');
        if (slash != std::string::npos) {
            int folderLinks = links;
            place.folder = OpenFolder(place.folder.get(), slash == 0 ? std::string("/") : target.substr(0, slash),
                                      Walk{}, folderLinks);
            if (!place.folder.valid())
                return Found::Other;
            target.erase(0, slash + 1);
        }
        if (target.empty() || target == "." || target == "..")
            return Found::Other;
        place.name = target;
    }
    return Found::Other;
}

Descriptor OpenForReading(const Place& place, const struct stat& found)
{
    Descriptor file(
        ::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status{};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || status.st_dev != found.st_dev
        || status.st_ino != found.st_ino)
        return Descriptor();
    return file;
}

}  // namespace vantrel
