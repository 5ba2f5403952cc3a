#include "ValuesStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ValuesFile.h"

namespace vantrel {
namespace {

// A file that nobody may write is read-only, for the super-user too, who
// would otherwise load and replace it regardless of its permissions.
bool IsReadOnly(const QFileInfo& file)
{
    return !(file.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

// The new file takes the old one's place with the old one's mode, and, when
// the super-user saves, its owner: a run with raised rights must not leave
// the user a file they can no longer write.
void KeepOwnerAndMode(const QSaveFile& file, const QString& oldPath)
{
#ifdef Q_OS_UNIX
    struct stat old {};
    const int handle = file.handle();
    if (handle < 0 || stat(QFile::encodeName(oldPath).constData(), &old) != 0)
        return;
    if (geteuid() == 0)
        (void)fchown(handle, old.st_uid, old.st_gid);
    (void)fchmod(handle, old.st_mode & 07777);
#else
    Q_UNUSED(file);
    Q_UNUSED(oldPath);
#endif
}

// Overwrites the record at the start of an existing file without emptying it
// first (QSaveFile's own fallback would truncate): a write that fails, as on
// a full disk, leaves the old bytes rather than a short or empty file.
bool OverwriteInPlace(const QString& path, const ValuesRecord& record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const qint64 size = qint64(record.size());
    if (file.write(reinterpret_cast<const char*>(record.data()), size) != size)
        return false;
    return file.size() <= size || file.resize(size);
}

}  // namespace

QString ValuesFilePathFor(const QString& executablePath)
{
    return QString::fromStdString(ValuesFilePath(executablePath.toStdString()));
}

bool ValuesFileExists(const QString& path)
{
    // Only a regular file, through any symbolic links: reading a pipe or a
    // device of that name could wait for ever or read anything.
    return QFileInfo(path).isFile();
}

bool ReadValuesFile(const QString& path, Prices& prices)
{
    // Opened for writing too, as the save will need it: a file that could not
    // take the prices back is not loaded either.
    if (IsReadOnly(QFileInfo(path)))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    ValuesRecord record{};
    const qint64 count = file.read(reinterpret_cast<char*>(record.data()), qint64(record.size()));
    if (count < 0)
        return false;
    prices = DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
    return true;
}

bool WriteValuesFile(const QString& path, const Prices& prices)
{
    // A read-only file, a folder, a device or a pipe of that name stays as it
    // is; a device would otherwise be replaced by a plain file.
    const QFileInfo existing(path);
    if (existing.exists() && (!existing.isFile() || IsReadOnly(existing)))
        return false;

    const ValuesRecord record = EncodeValues(prices);
    QSaveFile file(path);
    // Unbuffered, so that a failing write shows here and not in commit(),
    // which would otherwise rename an empty temporary file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The folder takes no temporary file (or the path is no writable
        // file, which the in-place open refuses too).
        return OverwriteInPlace(path, record);
    }
    if (existing.exists())
        KeepOwnerAndMode(file, path);
    const qint64 written = file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size()));
    if (written != qint64(record.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace vantrel
