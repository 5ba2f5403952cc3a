// The values file on POSIX systems: every path is opened one folder at a
// time through descriptors, without following another user's link, and a
// save goes through a new file that takes the old one's place.

#include "platform/ValuesStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/xattr.h>
#endif

#include <QCoreApplication>
#include <QFile>

#include "core/ValuesFile.h"
#include "core/ValuesLocation.h"

namespace vantrel {

std::filesystem::path ValuesFilePathFor(const std::filesystem::path& executable)
{
    return ValuesFilePath(executable.native());
}

// A folder descriptor held for the whole run.
class HeldFolder {
public:
    explicit HeldFolder(int fd) : fd_(fd) {}
    ~HeldFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    int get() const { return fd_; }

private:
    const int fd_;
};

namespace {

#ifdef O_PATH
// A folder is only passed through and named: no read right is needed.
constexpr int kFolderOpen = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
// More links than this on one way is a loop, as for the system's own lookups.
constexpr int kMaxLinks = 40;

// A file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Some file systems report a failed write only here.
    bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

EntryOwnership Ownership(const struct stat& status)
{
    return {std::uint32_t(status.st_uid), std::uint32_t(status.st_mode)};
}

std::uint32_t RunningUser()
{
    return std::uint32_t(::geteuid());
}

std::vector<char> EntryBuffer(int which)
{
    return std::vector<char>(std::size_t(std::max(::sysconf(which), 16384L)));
}

// Every account in the group: those its member list names (an unknown name
// as kUnknownAccount) and those that have it as their primary group. An
// unknown group may have anyone in it.
std::vector<std::uint32_t> GroupMembers(gid_t id)
{
    std::vector<char> buffer = EntryBuffer(_SC_GETGR_R_SIZE_MAX);
    struct group entry{}, *group = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &group)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !group)
        return {kUnknownAccount};
    std::vector<std::uint32_t> members;
    std::vector<char> accountBuffer = EntryBuffer(_SC_GETPW_R_SIZE_MAX);
    for (char** name = group->gr_mem; name && *name; ++name) {
        struct passwd account{}, *found = nullptr;
        members.push_back(::getpwnam_r(*name, &account, accountBuffer.data(), accountBuffer.size(), &found) == 0
                                  && found
                              ? std::uint32_t(found->pw_uid)
                              : kUnknownAccount);
    }
    ::setpwent();
    while (const passwd* account = ::getpwent()) {
        if (account->pw_gid == id)
            members.push_back(std::uint32_t(account->pw_uid));
    }
    ::endpwent();
    return members;
}

// A folder's owner and mode, and whether its group is its owner's alone. The
// group database is asked only for a folder its group may write, once a run.
EntryOwnership FolderOwnership(const struct stat& status)
{
    EntryOwnership ownership = Ownership(status);
    if ((status.st_mode & S_IWGRP) != 0 && (status.st_mode & S_IWOTH) == 0) {
        static std::map<std::pair<uid_t, gid_t>, bool> known;
        const auto key = std::make_pair(status.st_uid, status.st_gid);
        const auto found = known.find(key);
        ownership.groupIsOwnersAlone = found != known.end()
                                           ? found->second
                                           : (known[key] = GroupIsOwnersAlone(status.st_uid,
                                                                              GroupMembers(status.st_gid)));
    }
    return ownership;
}

// Why a folder may not be passed or used, in the user's terms.
ValuesProblem OwnershipProblem(const EntryOwnership& folder)
{
    if (OthersMayWriteIn(folder))
        return ValuesProblem::OthersMayWrite;
    return folder.owner == 0 ? ValuesProblem::BelongsToRoot : ValuesProblem::BelongsToAnotherUser;
}

std::string SystemWords(int error)
{
    return std::strerror(error);
}

// A file without any read or any write permission is left alone, by the
// super-user too, who may otherwise read and write everything.
bool PermissionsLetAnyoneUse(mode_t mode)
{
    return (mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0 && (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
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

Descriptor Fail(const Walk& walk, ValuesProblem problem, const std::string& path, std::string detail = {})
{
    if (walk.loss && walk.loss->problem == ValuesProblem::None)
        *walk.loss = {problem, path, std::move(detail)};
    return Descriptor();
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
        // Made only inside a folder of the user's own: say whose this one is.
        if (parent.st_uid != RunningUser())
            return Fail(walk, ValuesProblem::DoesNotExist, path,
                        "\"" + (folderPath.empty() ? std::string(".") : folderPath) + "\" belongs to "
                            + (parent.st_uid == 0 ? "root" : "another user"));
        // The mode regardless of the umask; where it cannot be set, opening
        // the folder below tells whether it can be used.
        if (::mkdirat(folder, name.c_str(), kCreatedFolderMode) == 0)
            (void)!::fchmodat(folder, name.c_str(), kCreatedFolderMode, 0);
        else if (errno != EEXIST)
            return Fail(walk, ValuesProblem::CannotMake, path, SystemWords(errno));
        next = Descriptor(::openat(folder, name.c_str(), kFolderOpen | O_NOFOLLOW));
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
    if (walk.safeFolders && !MayPassThrough(FolderOwnership(status), RunningUser()))
        return Fail(walk, OwnershipProblem(FolderOwnership(status)), path);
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
    if (walk.safeFolders && !MayPassThrough(FolderOwnership(status), RunningUser()))
        return Fail(walk, OwnershipProblem(FolderOwnership(status)), absolute ? "/" : ".");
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

// What a save or a load works on: a name in an open folder.
struct Place {
    Descriptor folder;
    std::string name;
};

// A folder another account made where the user's data folder belongs (a run
// as the super-user with the user's environment) goes aside under a name that
// says whose it is, inside the user's own folder, untouched; the user's own
// takes its place. Returns the new folder's descriptor.
Descriptor TakeBack(int parent, const std::string& parentPath, const std::string& name, const struct stat& foreign,
                    const Walk& walk)
{
    struct stat above{};
    if (::fstat(parent, &above) != 0 || above.st_uid != RunningUser() || foreign.st_uid == RunningUser())
        return Descriptor();
    const std::string base = AsideName(name, std::uint32_t(foreign.st_uid));
    std::string aside = base;
    for (int attempt = 2; ::fstatat(parent, aside.c_str(), &above, AT_SYMLINK_NOFOLLOW) == 0 && attempt < 100;
         ++attempt)
        aside = base + '.' + std::to_string(attempt);
    if (::renameat(parent, name.c_str(), parent, aside.c_str()) != 0)
        return Descriptor();
    std::fprintf(stderr, "vantrel: %s belonged to %s; moved aside to %s\n", Child(parentPath, name).c_str(),
                 foreign.st_uid == 0 ? "root" : "another user", Child(parentPath, aside).c_str());
    int links = 0;
    return OpenSubfolder(parent, parentPath, name, walk, links);
}

// The folder of a values file. The user's data folder is used only where it
// is the user's alone and every folder on the way to it is safe; the
// executable's folder is the running program's own, as the system gives it.
std::optional<Place> OpenPlace(const ValuesFileLocation& location, bool create, ValuesLoss* loss = nullptr)
{
    if (location.file.empty() || !location.file.has_filename())
        return std::nullopt;
    const Walk walk{location.inUserDataFolder, location.inUserDataFolder && create, loss};
    int links = 0;
    const std::string folderPath = location.file.parent_path().native();
    if (!location.inUserDataFolder) {
        Descriptor folder = OpenFolder(AT_FDCWD, folderPath.empty() ? std::string(".") : folderPath, walk, links);
        if (!folder.valid())
            return std::nullopt;
        return Place{std::move(folder), location.file.filename().native()};
    }
    // The data folder itself is opened on its own, so that what stands in
    // its place can be judged and, where it is another account's, moved.
    const std::filesystem::path dataFolder = location.file.parent_path();
    const std::string above = dataFolder.parent_path().native();
    const std::string name = dataFolder.filename().native();
    Descriptor parent = OpenFolder(AT_FDCWD, above.empty() ? std::string(".") : above, walk, links);
    if (!parent.valid())
        return std::nullopt;
    ValuesLoss problem;
    Descriptor folder = OpenSubfolder(parent.get(), above, name, Walk{true, walk.create, &problem}, links);
    struct stat status{};
    const auto isPrivate = [&] {
        return folder.valid() && ::fstat(folder.get(), &status) == 0
               && IsPrivateFolder(FolderOwnership(status), RunningUser());
    };
    if (!isPrivate()) {
        struct stat standing{};
        const bool anothersFolder = ::fstatat(parent.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0
                                    && S_ISDIR(standing.st_mode) && standing.st_uid != RunningUser();
        if (problem.problem == ValuesProblem::None)
            problem = {OwnershipProblem(FolderOwnership(anothersFolder ? standing : status)), dataFolder.native(), {}};
        if (anothersFolder && create)
            folder = TakeBack(parent.get(), above, name, standing, walk);
        if (!isPrivate()) {
            if (loss && loss->problem == ValuesProblem::None)
                *loss = problem;
            return std::nullopt;
        }
    }
    return Place{std::move(folder), location.file.filename().native()};
}

enum class Found { Missing, File, ForeignLink, Other };

// Follows symbolic links at the place as the user may (MayFollowLink) to
// what they lead to; `place` then names that. A link that leads nowhere, or
// in a loop, is no values file.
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

// Opens the existing regular file at the place for reading and writing,
// never a link put there meanwhile, never waiting on a pipe or device.
Descriptor OpenUsableFile(const Place& place)
{
    Descriptor file(
        ::openat(place.folder.get(), place.name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status{};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || !PermissionsLetAnyoneUse(status.st_mode))
        return Descriptor();
    return file;
}

// Reads from the start until `size` bytes or the end of the file; -1 when a
// read fails.
ssize_t ReadFromStart(int fd, unsigned char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd, data + done, size - done, off_t(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += std::size_t(count);
    }
    return ssize_t(done);
}

// Writes from the start of the file; returns how many bytes went in before
// a write failed (a full disk, a file-size limit).
std::size_t WriteFromStart(int fd, const unsigned char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pwrite(fd, data + done, size - done, off_t(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += std::size_t(count);
    }
    return done;
}

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The new record's file. On Linux it has no name until all its bytes are on
// the disk (O_TMPFILE), so that a save cut short (a kill, a crash, power
// loss) leaves nothing behind; where the file system cannot do that, it is
// made under a temporary name of the program's own, which later saves clear
// if it is ever left (IsLeftover). Removed again unless committed.
class NewFile {
public:
    NewFile(int folder, const std::string& target) : folder_(folder), target_(target)
    {
#ifdef O_TMPFILE
        file_ = Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (file_.valid())
            return;
#endif
        for (int attempt = 0; attempt < 100 && !file_.valid(); ++attempt) {
            std::string name = target + std::string(kTemporaryInfix) + RandomSuffix();
            file_ = Descriptor(
                ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
            if (file_.valid())
                name_ = std::move(name);
            else if (errno != EEXIST)
                return;
        }
    }
    ~NewFile()
    {
        if (!name_.empty())
            ::unlinkat(folder_, name_.c_str(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool valid() const { return file_.valid(); }
    int fd() const { return file_.get(); }

    // All bytes on the disk, then the file in the target's place: under its
    // name directly where there is no file yet, else renamed over it.
    bool commit()
    {
        if (::fsync(file_.get()) != 0)
            return false;
        if (name_.empty()) {
            if (Link(target_))
                return file_.close();
            for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
                std::string name = target_ + std::string(kTemporaryInfix) + RandomSuffix();
                if (Link(name))
                    name_ = std::move(name);
                else if (errno != EEXIST)
                    return false;
            }
        }
        if (!file_.close() || ::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    // Gives the unnamed file a name; fails where the name is taken.
    bool Link(const std::string& name)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
        if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
#ifdef AT_EMPTY_PATH
        // Without /proc (a chroot) only a privileged process may do this.
        if (errno != EEXIST && ::linkat(file_.get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
#endif
        return false;
    }

    int folder_;
    std::string target_;
    std::string name_;
    Descriptor file_;
};

// Whether entries of the folder may be added but never removed or renamed
// (Linux's append-only attribute): a temporary file renamed over the values
// file would fail there, and stay.
bool FolderIsAppendOnly(int folder)
{
#if defined(FS_IOC_GETFLAGS) && defined(FS_APPEND_FL)
    const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return readable.valid() && ::ioctl(readable.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
#else
    (void)folder;
    return false;
#endif
}

// Overwrites the record at the start of an existing file without emptying it
// first. A write that stops short (a full disk, a file-size limit) must not
// leave new bytes before old ones: the old bytes go back where they were,
// which they always fit, and the file its old length.
bool OverwriteInPlace(const Place& place, const ValuesRecord& record)
{
    Descriptor file = OpenUsableFile(place);
    struct stat status{};
    if (!file.valid() || ::fstat(file.get(), &status) != 0)
        return false;
    ValuesRecord old{};
    const ssize_t oldCount = ReadFromStart(file.get(), old.data(), old.size());
    if (oldCount < 0)
        return false;
    const std::size_t written = WriteFromStart(file.get(), record.data(), record.size());
    if (written != record.size()) {
        WriteFromStart(file.get(), old.data(), std::min(written, std::size_t(oldCount)));
        // The save has failed either way; this only undoes what it can.
        if (off_t(written) > status.st_size)
            (void)!::ftruncate(file.get(), status.st_size);
        return false;
    }
    if (status.st_size > off_t(record.size()) && ::ftruncate(file.get(), off_t(record.size())) != 0)
        return false;
    return file.close();
}

// A first file in a folder whose entries cannot be removed: made under its
// own name, since a temporary one could never go again.
bool CreateInPlace(const Place& place, const ValuesRecord& record)
{
    Descriptor file(::openat(place.folder.get(), place.name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                             CreatedFileMode(CurrentUmask())));
    return file.valid() && ::fchmod(file.get(), CreatedFileMode(CurrentUmask())) == 0
           && WriteFromStart(file.get(), record.data(), record.size()) == record.size() && file.close();
}

// Removes what saves cut short left in the folder, judged against the file
// just saved: both times come from the same file system's clock.
void ClearLeftovers(const Place& place)
{
    struct stat saved{};
    if (::fstatat(place.folder.get(), place.name.c_str(), &saved, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const int listing = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        struct stat status{};
        if (!IsTemporaryName(name, place.name)
            || ::fstatat(place.folder.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const LeftoverFacts facts{S_ISREG(status.st_mode), status.st_uid == RunningUser(),
                                  std::uint64_t(status.st_nlink), std::uint64_t(status.st_size),
                                  std::int64_t(saved.st_mtime - status.st_mtime)};
        if (IsLeftover(name, place.name, facts))
            ::unlinkat(place.folder.get(), entry->d_name, 0);
    }
    ::closedir(entries);
}

// How the file found at the place may be used (UseOfExistingFile).
FileUse UseOf(const Place& place, const struct stat& file)
{
    struct stat folder{};
    const ExistingFileFacts facts{std::uint32_t(file.st_mode & 07777), std::uint32_t(file.st_uid),
                                  ::faccessat(place.folder.get(), place.name.c_str(), R_OK, 0) == 0,
                                  ::faccessat(place.folder.get(), place.name.c_str(), W_OK, 0) == 0,
                                  ::fstat(place.folder.get(), &folder) == 0
                                      && IsPrivateFolder(FolderOwnership(folder), RunningUser())};
    return UseOfExistingFile(facts, RunningUser());
}

// Opens the file found at the place for reading, never a link put there
// meanwhile, never waiting on a pipe or device.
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

// What stands in the way of a save at the place: the file found there
// resolved into `place` and `status`.
ValuesLoss Examine(Place& place, struct stat& status, const std::string& path, FileUse& use)
{
    use = FileUse::LeftAlone;
    switch (Resolve(place, status)) {
    case Found::ForeignLink: return {ValuesProblem::ForeignLink, path, {}};
    case Found::Other: return {ValuesProblem::NotAFile, path, {}};
    case Found::Missing: use = FileUse::LoadAndSave; return {};
    case Found::File: break;
    }
    use = UseOf(place, status);
    if (use != FileUse::LeftAlone)
        return {};
    return {PermissionsLetAnyoneUse(status.st_mode) ? ValuesProblem::CannotUse : ValuesProblem::ReadOnly, path, {}};
}

#ifdef __linux__
constexpr const char* kAccessList = "system.posix_acl_access";
#endif

// Gives the new file what the old one had that others rely on: its owner
// when the super-user saves (a run with raised rights must not leave the user
// a file they can no longer write), its group, its mode and its access
// control list. Returns false where it cannot, and the file is then better
// written in place.
bool TakeOverSharing(int newFile, const Place& place, const struct stat& old)
{
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : uid_t(-1);
    bool kept = ::fchown(newFile, owner, old.st_gid) == 0;
#ifdef __linux__
    // The list may hold more than the mode can say (a colleague given read
    // access); a new file may also have inherited one from the folder.
    std::vector<char> list(4096);
    ssize_t size = -1;
    int listError = 0;
    if (const Descriptor oldFile = OpenForReading(place, old); oldFile.valid()) {
        size = ::fgetxattr(oldFile.get(), kAccessList, list.data(), list.size());
        listError = size < 0 ? errno : 0;
    } else {
        kept = false;
    }
    (void)::fremovexattr(newFile, kAccessList);
    (void)::fchmod(newFile, old.st_mode & 07777);
    if (size > 0 && ::fsetxattr(newFile, kAccessList, list.data(), std::size_t(size), 0) != 0)
        kept = false;
    else if (size < 0 && listError != ENODATA && listError != ENOTSUP)
        kept = false;
#else
    (void)place;
    (void)::fchmod(newFile, old.st_mode & 07777);
#endif
    return kept;
}

// Whether the held folder has been removed (its last name gone).
bool FolderGone(int folder)
{
    struct stat status{};
    return ::fstat(folder, &status) != 0 || status.st_nlink == 0;
}

ValuesLoss WriteFailed(const std::string& path, int error)
{
    return {ValuesProblem::CannotWrite, path, error ? SystemWords(error) : std::string()};
}

// Replaces the file at the place, or makes it, without ever destroying the
// previous contents.
ValuesLoss Save(Place place, const Prices& prices, const std::string& path)
{
    if (FolderGone(place.folder.get()))
        return {ValuesProblem::FolderGone, path, {}};
    struct stat old{};
    FileUse use = FileUse::LeftAlone;
    if (ValuesLoss found = Examine(place, old, path, use); found.problem != ValuesProblem::None)
        return found;
    const bool present = S_ISREG(old.st_mode);
    const bool inPlaceAllowed = use == FileUse::LoadAndSave;

    const ValuesRecord record = EncodeValues(prices);
    errno = 0;
    if (FolderIsAppendOnly(place.folder.get())) {
        const bool written = present ? inPlaceAllowed && OverwriteInPlace(place, record) : CreateInPlace(place, record);
        return written ? ValuesLoss{} : WriteFailed(path, errno);
    }
    NewFile file(place.folder.get(), place.name);
    if (!file.valid())
        return present && inPlaceAllowed && OverwriteInPlace(place, record) ? ValuesLoss{} : WriteFailed(path, errno);
    if (present) {
        // A file whose group or access list the new one cannot take keeps
        // them by being written in place; a leftover of the super-user's in
        // the user's own folder becomes the user's.
        if (use == FileUse::LoadAndSave && !TakeOverSharing(file.fd(), place, old))
            return OverwriteInPlace(place, record) ? ValuesLoss{} : WriteFailed(path, errno);
        if (use == FileUse::LoadAndReplace)
            (void)::fchmod(file.fd(), old.st_mode & 07777);
    } else {
        (void)::fchmod(file.fd(), CreatedFileMode(CurrentUmask()));
    }
    if (WriteFromStart(file.fd(), record.data(), record.size()) != record.size() || !file.commit())
        return WriteFailed(path, errno);
    ClearLeftovers(place);
    return {};
}

// Whether this user may make a file in the folder, found by making one: its
// permission bits do not tell everything (access control lists, a read-only
// mount). The file has no name where the system allows that, and otherwise
// the temporary name of a save, and goes at once. A name made in a folder
// whose entries can never be removed would stay: there the permissions
// decide.
bool FolderTakesNewFiles(const Place& place)
{
    if (FolderIsAppendOnly(place.folder.get()))
        return ::faccessat(place.folder.get(), ".", W_OK | X_OK, 0) == 0;
    return NewFile(place.folder.get(), place.name).valid();
}

// The place of a location: its held folder where it has one, else the folder
// found by its path now.
std::optional<Place> PlaceOf(const ValuesFileLocation& location, bool create)
{
    if (!location.folder)
        return OpenPlace(location, create);
    if (location.folder->get() < 0)
        return std::nullopt;
    Descriptor folder(::fcntl(location.folder->get(), F_DUPFD_CLOEXEC, 0));
    if (!folder.valid())
        return std::nullopt;
    return Place{std::move(folder), location.file.filename().native()};
}

}  // namespace

void HoldFolder(ValuesFileLocation& location, bool create)
{
    std::optional<Place> place = OpenPlace(location, create, &location.loss);
    location.folder = std::make_shared<HeldFolder>(place ? place->folder.release() : -1);
}

ValuesFileFacts GatherValuesFileFacts(const ValuesFileLocation& location, const std::filesystem::path& executable)
{
    ValuesFileFacts facts;
    std::optional<Place> place = PlaceOf(location, false);
    struct stat file{}, program{}, folder{};
    if (place) {
        facts.folderWritable = FolderTakesNewFiles(*place);
        switch (Resolve(*place, file)) {
        case Found::Missing: facts.entry = ValuesEntry::Missing; break;
        case Found::ForeignLink: facts.entry = ValuesEntry::ForeignLink; break;
        case Found::Other: facts.entry = ValuesEntry::Other; break;
        case Found::File:
            facts.entry = ValuesEntry::RegularFile;
            facts.anyoneMayWriteFile = (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
            facts.userMayWriteFile = ::faccessat(place->folder.get(), place->name.c_str(), W_OK, 0) == 0;
            facts.fileIsUsersOwn = file.st_uid == RunningUser();
            facts.othersMayWriteFolder = ::fstat(place->folder.get(), &folder) != 0
                                         || OthersMayWriteIn(FolderOwnership(folder));
            facts.isTheExecutable = ::stat(executable.c_str(), &program) == 0 && program.st_dev == file.st_dev
                                    && program.st_ino == file.st_ino;
            break;
        }
    } else {
        facts.entry = ValuesEntry::Other;
    }
    return facts;
}

ValuesLoss ExamineValuesFile(const ValuesFileLocation& location)
{
    std::optional<Place> place = PlaceOf(location, false);
    if (!place)
        return {ValuesProblem::DoesNotExist, location.file.parent_path().native(), {}};
    struct stat status{};
    FileUse use = FileUse::LeftAlone;
    return Examine(*place, status, location.file.native(), use);
}

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::filesystem::path RunningExecutablePath()
{
#ifdef __linux__
    // The link's bytes as they are: decoding them as text would lose a
    // folder name that is no valid text.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length > 0 && std::size_t(length) < target.size()) {
        target.resize(std::size_t(length));
        return std::filesystem::path(target);
    }
#endif
    return NativePath(QCoreApplication::applicationFilePath());
}

bool ValuesFileExists(const ValuesFileLocation& location)
{
    // Reading a pipe or a device of that name could wait for ever or read
    // anything.
    std::optional<Place> place = PlaceOf(location, false);
    struct stat status{};
    return place && Resolve(*place, status) == Found::File;
}

bool ReadValuesFile(const ValuesFileLocation& location, Prices& prices)
{
    // Only a file the save may take the prices back to is loaded.
    std::optional<Place> place = PlaceOf(location, false);
    struct stat status{};
    if (!place || Resolve(*place, status) != Found::File || UseOf(*place, status) == FileUse::LeftAlone)
        return false;
    Descriptor file = OpenForReading(*place, status);
    if (!file.valid())
        return false;
    ValuesRecord record{};
    const ssize_t count = ReadFromStart(file.get(), record.data(), record.size());
    if (count < 0)
        return false;
    prices = DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
    return true;
}

ValuesLoss SaveValuesFile(const ValuesFileLocation& location, const Prices& prices)
{
    if (IsLoss(location.loss) && !location.folder)
        return location.loss;
    ValuesLoss loss;
    std::optional<Place> place = location.folder ? PlaceOf(location, true) : OpenPlace(location, true, &loss);
    if (!place)
        return IsLoss(location.loss) ? location.loss
               : IsLoss(loss)        ? loss
                              : ValuesLoss{ValuesProblem::DoesNotExist, location.file.parent_path().native(), {}};
    return Save(std::move(*place), prices, location.file.native());
}

}  // namespace vantrel
