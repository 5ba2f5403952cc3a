/*
 * Saves and reads the values file through descriptors relative to a held folder (Place), so a
 * rename or move of its path between steps changes nothing. Reads and writes go by offset from the
 * start of the file, never by the descriptor's position. A NewFile is made first, then written,
 * then commit() puts it at the target name by link or rename and syncs the folder. Its destructor
 * removes a temporary name that commit did not consume. OverwriteInPlace, CreateInPlace and
 * ClearLeftovers each work on the file at the place's name in the held folder.
 */
#include "platform/values/posix/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "platform/values/posix/Accounts.h"

namespace vantrel {

namespace {

// A fresh seed on each call, so two NewFiles in one run draw unrelated names.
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

// Opens the existing regular file at the place for reading and writing,
// never a link put there meanwhile, never waiting on a pipe or device.
Descriptor OpenUsableFile(const Place& place)
{
    // O_NOFOLLOW refuses a link at the name, and O_NONBLOCK keeps the open of a pipe from waiting;
    // fstat then rejects anything but a regular file.
    Descriptor file(
        ::openat(place.folder.get(), place.name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status{};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || !PermissionsLetAnyoneUse(std::uint32_t(status.st_mode)))
        return Descriptor();
    return file;
}

}  // namespace

// Returns the bytes read, fewer than size where the file ends first, or -1 on a read error; an
// interrupted read is retried.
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

// Returns the bytes written, stopping at the first error or zero-byte write; callers compare it
// with size.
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

// The umask can only be read by setting it, so it is set to 0 and put back at once.
mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// O_TMPFILE gives a file with no name, leaving name_ empty. Elsewhere up to 100 random names are
// tried with O_EXCL; a clash retries, and any other error leaves the file invalid.
NewFile::NewFile(int folder, const std::string& target, mode_t mode) : folder_(folder), target_(target)
{
#ifdef O_TMPFILE
    file_ = Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file_.valid())
        return;
#endif
    for (int attempt = 0; attempt < 100 && !file_.valid(); ++attempt) {
        std::string name = target + std::string(kTemporaryInfix) + RandomSuffix();
        file_ = Descriptor(
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
        if (file_.valid())
            name_ = std::move(name);
        else if (errno != EEXIST)
            return;
    }
}

NewFile::~NewFile()
{
    if (!name_.empty())
        ::unlinkat(folder_, name_.c_str(), 0);
}

// The data is synced before any name points at it.
bool NewFile::commit()
{
    if (::fsync(file_.get()) != 0)
        return false;
    if (name_.empty()) {
        // linkat fails where the target exists, and the file then gets a temporary name and is
        // renamed over the target.
        if (Link(target_))
            return file_.close() && SyncFolder(folder_);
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
    // The temporary name is gone after the rename; clearing it keeps the destructor from removing
    // another file that later takes it.
    name_.clear();
    return SyncFolder(folder_);
}

// Linking /proc/self/fd with AT_SYMLINK_FOLLOW gives the open file itself a name, even one made
// unnamed by O_TMPFILE.
bool NewFile::Link(const std::string& name)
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

bool FolderTakesNewFiles(const Place& place)
{
    // A file made in an append-only folder cannot be removed again, so the rights are asked
    // instead of a probe being left behind.
    if (FolderIsAppendOnly(place.folder.get()))
        return ::faccessat(place.folder.get(), ".", W_OK | X_OK, 0) == 0;
    // The probe's destructor removes it at once.
    return NewFile(place.folder.get(), place.name).valid();
}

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
        // Only the bytes that were overwritten and held old ones are put back: with a 40-byte file
        // and a write that stops after 50 bytes, 40 old bytes are restored and the file is cut
        // back to 40.
        WriteFromStart(file.get(), old.data(), std::min(written, std::size_t(oldCount)));
        // The save has failed either way; this only undoes what it can.
        if (off_t(written) > status.st_size)
            (void)!::ftruncate(file.get(), status.st_size);
        return false;
    }
    // A file longer than the record is cut to it, so no old tail follows the new record.
    if (status.st_size > off_t(record.size()) && ::ftruncate(file.get(), off_t(record.size())) != 0)
        return false;
    return ::fdatasync(file.get()) == 0 && file.close();
}

bool CreateInPlace(const Place& place, const ValuesRecord& record)
{
    // O_EXCL fails where anything, even a link, already has the name.
    Descriptor file(::openat(place.folder.get(), place.name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                             CreatedFileMode(CurrentUmask())));
    return file.valid() && ::fchmod(file.get(), CreatedFileMode(CurrentUmask())) == 0
           && WriteFromStart(file.get(), record.data(), record.size()) == record.size() && ::fsync(file.get()) == 0
           && file.close() && SyncFolder(place.folder.get());
}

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
        // The age is measured against the saved file's modification time, not the clock.
        const LeftoverFacts facts{S_ISREG(status.st_mode), status.st_uid == RunningUser(),
                                  std::uint64_t(status.st_nlink), std::uint64_t(status.st_size),
                                  std::int64_t(saved.st_mtime - status.st_mtime)};
        // The saved file must exist; only names IsTemporaryName ties to it, and that IsLeftover
        // accepts, are removed.
        if (IsLeftover(name, place.name, facts))
            ::unlinkat(place.folder.get(), entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace vantrel
