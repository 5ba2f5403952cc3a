#include "ValuesStore.h"

#include <system_error>

#include <QCoreApplication>
#include <QFile>

#include "ValuesFile.h"
#include "ValuesLocation.h"

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

namespace vantrel {

std::filesystem::path ValuesFilePathFor(const std::filesystem::path& executable)
{
#ifdef Q_OS_UNIX
    return ValuesFilePath(executable.native());
#else
    // UTF-8 keeps every separator and dot a single byte of its own.
    const std::u8string text = executable.u8string();
    const std::string values = ValuesFilePath(std::string(text.begin(), text.end()));
    return std::filesystem::path(std::u8string(values.begin(), values.end()));
#endif
}

#ifdef Q_OS_UNIX

namespace {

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
    // Some file systems report a failed write only here.
    bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// A file without any read or any write permission is left alone, by the
// super-user too, who may otherwise read and write everything.
bool PermissionsLetAnyoneUse(mode_t mode)
{
    return (mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0 && (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool IsRegularFile(const char* path, struct stat& status)
{
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// Opens an existing regular file that may be used as the values file, for
// reading and writing; never creates it, never waits on a pipe or device
// put in its place meanwhile.
Descriptor OpenUsableFile(const char* path)
{
    struct stat status {};
    if (!IsRegularFile(path, status) || !PermissionsLetAnyoneUse(status.st_mode))
        return Descriptor();
    Descriptor file(::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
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

// A new file of a free name beside `target`, created with the default
// permissions (umask applied), removed again unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
    {
        std::random_device seed;
        std::minstd_rand random(seed());
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = target + '.';
            for (int i = 0; i < 6; ++i)
                name += kLetters[random() % (sizeof kLetters - 1)];
            Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
            if (file.valid()) {
                name_ = std::move(name);
                file_ = std::move(file);
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    ~TemporaryFile()
    {
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return file_.valid(); }
    int fd() const { return file_.get(); }

    // All bytes on the disk and the file closed, then renamed over `target`.
    bool commitAs(const std::string& target)
    {
        if (::fsync(file_.get()) != 0 || !file_.close() || ::rename(name_.c_str(), target.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    std::string name_;
    Descriptor file_;
};

// Overwrites the record at the start of an existing file without emptying it
// first. A write that stops short (a full disk, a file-size limit) must not
// leave new bytes before old ones: the old bytes go back where they were,
// which they always fit, and the file its old length.
bool OverwriteInPlace(const char* path, const ValuesRecord& record)
{
    Descriptor file = OpenUsableFile(path);
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0)
        return false;
    ValuesRecord old{};
    const ssize_t oldCount = ReadFromStart(file.get(), old.data(), old.size());
    if (oldCount < 0)
        return false;
    const std::size_t written = WriteFromStart(file.get(), record.data(), record.size());
    if (written != record.size()) {
        WriteFromStart(file.get(), old.data(), std::min(written, std::size_t(oldCount)));
        if (off_t(written) > status.st_size)
            (void)::ftruncate(file.get(), status.st_size);
        return false;
    }
    if (status.st_size > off_t(record.size()) && ::ftruncate(file.get(), off_t(record.size())) != 0)
        return false;
    return file.close();
}

// The new file takes the old one's place with the old one's mode, and, when
// the super-user saves, its owner: a run with raised rights must not leave
// the user a file they can no longer write.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    if (::geteuid() == 0)
        (void)::fchown(fd, old.st_uid, old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

ValuesFileFacts GatherFacts(const std::filesystem::path& valuesFile, const std::filesystem::path& executable)
{
    ValuesFileFacts facts;
    const char* path = valuesFile.c_str();
    struct stat link {}, file {}, program {};
    if (::lstat(path, &link) != 0)
        facts.entry = errno == ENOENT || errno == ENOTDIR ? ValuesEntry::Missing : ValuesEntry::Other;
    else if (!IsRegularFile(path, file))
        facts.entry = ValuesEntry::Other;
    else {
        facts.entry = ValuesEntry::RegularFile;
        facts.anyoneMayWriteFile = (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
        facts.userMayWriteFile = ::access(path, W_OK) == 0;
        facts.isTheExecutable = ::stat(executable.c_str(), &program) == 0 && program.st_dev == file.st_dev
                                && program.st_ino == file.st_ino;
    }
    const std::filesystem::path folder = valuesFile.parent_path();
    facts.folderWritable = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
    return facts;
}

}  // namespace

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::filesystem::path RunningExecutablePath()
{
#ifdef Q_OS_LINUX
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

bool ValuesFileExists(const std::filesystem::path& path)
{
    // Reading a pipe or a device of that name could wait for ever or read
    // anything.
    struct stat status {};
    return IsRegularFile(path.c_str(), status);
}

bool ReadValuesFile(const std::filesystem::path& path, Prices& prices)
{
    // Opened for writing too, as the save will need it: a file that could not
    // take the prices back is not loaded either.
    Descriptor file = OpenUsableFile(path.c_str());
    if (!file.valid())
        return false;
    ValuesRecord record{};
    const ssize_t count = ReadFromStart(file.get(), record.data(), record.size());
    if (count < 0)
        return false;
    prices = DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
    return true;
}

bool WriteValuesFile(const std::filesystem::path& path, const Prices& prices)
{
    if (path.empty())
        return false;
    std::string target = path.native();
    struct stat link {}, old {};
    const bool present = ::lstat(target.c_str(), &link) == 0;
    if (!present && errno != ENOENT)
        return false;
    if (present) {
        if (!IsRegularFile(target.c_str(), old) || !PermissionsLetAnyoneUse(old.st_mode)
            || ::access(target.c_str(), R_OK | W_OK) != 0)
            return false;
        if (S_ISLNK(link.st_mode)) {
            // The link stays; the file it leads to is replaced.
            char* resolved = ::realpath(target.c_str(), nullptr);
            if (!resolved)
                return false;
            target = resolved;
            std::free(resolved);
        }
    }

    const ValuesRecord record = EncodeValues(prices);
    TemporaryFile file(target);
    if (!file.valid())
        return present && OverwriteInPlace(target.c_str(), record);
    if (present)
        KeepOwnerAndMode(file.fd(), old);
    return WriteFromStart(file.fd(), record.data(), record.size()) == record.size() && file.commitAs(target);
}

#else  // Elsewhere through Qt's files, whose text paths are the system's own.

namespace {

QString QtPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// A read-only file is left alone, whoever runs the program.
bool PermissionsLetAnyoneUse(const QFileInfo& file)
{
    return file.permissions().testAnyFlags(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

bool OverwriteInPlace(const QString& path, const ValuesRecord& record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.read(qint64(record.size()));
    const qint64 oldSize = file.size();
    if (!file.seek(0))
        return false;
    const qint64 written = file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size()));
    if (written != qint64(record.size())) {
        if (written > 0 && file.seek(0))
            file.write(old.left(written));
        file.resize(oldSize);
        return false;
    }
    return file.size() <= qint64(record.size()) || file.resize(qint64(record.size()));
}

ValuesFileFacts GatherFacts(const std::filesystem::path& valuesFile, const std::filesystem::path& executable)
{
    const QFileInfo file(QtPath(valuesFile));
    ValuesFileFacts facts;
    facts.entry = file.isFile() ? ValuesEntry::RegularFile
                  : file.exists() || file.isSymLink() ? ValuesEntry::Other
                                                      : ValuesEntry::Missing;
    facts.anyoneMayWriteFile = PermissionsLetAnyoneUse(file);
    facts.userMayWriteFile = file.isWritable();
    std::error_code error;
    facts.isTheExecutable = file.isFile() && std::filesystem::equivalent(valuesFile, executable, error);
    facts.folderWritable = QFileInfo(file.absolutePath()).isWritable();
    return facts;
}

}  // namespace

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

std::filesystem::path RunningExecutablePath()
{
    return NativePath(QCoreApplication::applicationFilePath());
}

bool ValuesFileExists(const std::filesystem::path& path)
{
    return QFileInfo(QtPath(path)).isFile();
}

bool ReadValuesFile(const std::filesystem::path& path, Prices& prices)
{
    const QFileInfo info(QtPath(path));
    if (!info.isFile() || !PermissionsLetAnyoneUse(info))
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    ValuesRecord record{};
    const qint64 count = file.read(reinterpret_cast<char*>(record.data()), qint64(record.size()));
    if (count < 0)
        return false;
    prices = DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
    return true;
}

bool WriteValuesFile(const std::filesystem::path& path, const Prices& prices)
{
    const QFileInfo existing(QtPath(path));
    if (path.empty() || (existing.exists() && (!existing.isFile() || !PermissionsLetAnyoneUse(existing)))
        || (!existing.exists() && existing.isSymLink()))
        return false;
    const ValuesRecord record = EncodeValues(prices);
    QSaveFile file(existing.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return existing.exists() && OverwriteInPlace(existing.filePath(), record);
    if (file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size())) != qint64(record.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

#endif

ValuesFileLocation LocateValuesFile(const std::filesystem::path& executable,
                                    const std::filesystem::path& userDataFolder)
{
    const std::filesystem::path beside = ValuesFilePathFor(executable);
    if (ChooseValuesLocation(GatherFacts(beside, executable)) == ValuesLocation::BesideExecutable)
        return {beside, false};
    if (userDataFolder.empty())
        return {{}, true};
    return {userDataFolder / beside.filename(), true};
}

bool SaveValuesFile(const ValuesFileLocation& location, const Prices& prices)
{
    if (location.inUserDataFolder && !location.file.empty()) {
        // The folders above as the desktop makes them; the program's own
        // folder for this user alone.
        namespace fs = std::filesystem;
        const fs::path folder = location.file.parent_path();
        std::error_code ignored;
        fs::create_directories(folder.parent_path(), ignored);
        if (fs::create_directory(folder, ignored))
            fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    return WriteValuesFile(location.file, prices);
}

}  // namespace vantrel
