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

bool WriteValuesFile(const QString& path, const Prices& prices)
{
    const ValuesRecord record = EncodeValues(prices);
    QSaveFile file(path);
    // Where the folder takes no temporary file, an existing writable file is
    // written in place, as a plain save would.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a failing write shows here and not in commit(),
    // which would otherwise rename an empty temporary file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const qint64 written = file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size()));
    if (written != qint64(record.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace vantrel
