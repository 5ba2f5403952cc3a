#include "ValuesStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "ValuesFile.h"

namespace vantrel {

QString ValuesFilePathFor(const QString& executablePath)
{
    return QString::fromStdString(ValuesFilePath(executablePath.toStdString()));
}

bool ValuesFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool ReadValuesFile(const QString& path, Prices& prices)
{
    // Opened for writing too, as the save will need it: a file that could not
    // take the prices back is not loaded either.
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

namespace {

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

bool WriteValuesFile(const QString& path, const Prices& prices)
{
    const ValuesRecord record = EncodeValues(prices);
    QSaveFile file(path);
    // Unbuffered, so that a failing write shows here and not in commit(),
    // which would otherwise rename an empty temporary file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The folder takes no temporary file (or the path is no writable
        // file, which the in-place open refuses too).
        return OverwriteInPlace(path, record);
    }
    const qint64 written = file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size()));
    if (written != qint64(record.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace vantrel
