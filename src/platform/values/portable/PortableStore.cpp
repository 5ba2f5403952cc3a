// The portable store (StoreContract.h): the values file through Qt's files
// alone, whose text paths are the system's own: on systems without POSIX,
// and on Linux too when the build asks for it, so that it is tested there.

#include <cstdint>
#include <memory>
#include <system_error>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include "core/ValuesFile.h"
#include "core/ValuesPlace.h"
#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "platform/values/StoreContract.h"

namespace vantrel {

std::filesystem::path ValuesFilePathFor(const std::filesystem::path& executable)
{
    // UTF-8 keeps every separator and dot a single byte of its own.
    const std::u8string text = executable.u8string();
    const std::string values = ValuesFilePath(std::string(text.begin(), text.end()));
    return std::filesystem::path(std::u8string(values.begin(), values.end()));
}

namespace {

QString QtPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// The file's permissions in POSIX numbering, as the engine's rules take them.
std::uint32_t ModeOf(const QFileInfo& file)
{
    const QFile::Permissions permissions = file.permissions();
    std::uint32_t mode = 0;
    const struct {
        QFile::Permission permission;
        std::uint32_t bit;
    } kBits[] = {{QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
                 {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
                 {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01}};
    for (const auto& [permission, bit] : kBits)
        mode |= permissions.testFlag(permission) ? bit : 0;
    return mode;
}

// The file open for reading and writing where the load reads it, and so
// where the save may replace it: a regular file that some write permission
// leaves usable and that this user may open so. Null elsewhere.
std::unique_ptr<QFile> OpenAsTheLoadDoes(const QFileInfo& info)
{
    if (!info.isFile() || !PermissionsLetAnyoneUse(ModeOf(info)))
        return nullptr;
    auto file = std::make_unique<QFile>(info.filePath());
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return nullptr;
    return file;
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

// Whether this user may make a file in the folder, found by making one and
// removing it at once: the permissions Qt reports do not tell (on Windows
// they show only the read-only attribute, never the folder's access list).
bool FolderTakesNewFiles(const QString& folder, const QString& name)
{
    QTemporaryFile probe(folder + QLatin1Char('/') + name + QLatin1String(kTemporaryInfix)
                         + QString(qsizetype(kTemporarySuffixLength), QLatin1Char('X')));
    return probe.open();
}

// Whether this user may write the existing file, found by opening it for
// writing at its end, which changes nothing in it.
bool UserMayWrite(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
}

}  // namespace

void HoldFolder(HeldValuesFile& held, bool create)
{
    // Qt holds no folder open: the load and the save find it by its path.
    if (!create || !held.inUserDataFolder || held.file.empty())
        return;
    // The folders above as the desktop makes them; the program's own folder
    // for this user alone.
    namespace fs = std::filesystem;
    const fs::path folder = held.file.parent_path();
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    if (fs::create_directory(folder, error))
        fs::permissions(folder, fs::perms::owner_all, error);
    if (!QFileInfo(QtPath(folder)).isDir())
        held.loss = {ValuesProblem::CannotMake, QtPath(folder).toStdString(), error.message()};
}

ValuesFileFacts GatherValuesFileFacts(const HeldValuesFile& held, const std::filesystem::path& executable)
{
    const std::filesystem::path& valuesFile = held.file;
    const QFileInfo file(QtPath(valuesFile));
    ValuesFileFacts facts;
    facts.entry = file.isFile()                       ? ValuesEntry::RegularFile
                  : file.exists() || file.isSymLink() ? ValuesEntry::Other
                                                      : ValuesEntry::Missing;
    facts.anyoneMayWriteFile = (ModeOf(file) & 0222) != 0;
    facts.userMayWriteFile = file.isFile() && UserMayWrite(file.filePath());
    std::error_code error;
    facts.isTheExecutable = file.isFile() && std::filesystem::equivalent(valuesFile, executable, error);
    facts.folderWritable = FolderTakesNewFiles(file.absolutePath(), file.fileName());
    return facts;
}

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

std::filesystem::path RunningExecutablePath()
{
    return NativePath(QCoreApplication::applicationFilePath());
}

ValuesLoss ExamineValuesFile(const HeldValuesFile& held)
{
    const QFileInfo existing(QtPath(held.file));
    const std::string path = existing.filePath().toStdString();
    if (!existing.exists())
        return existing.isSymLink() ? ValuesLoss{ValuesProblem::NotAFile, path, {}} : ValuesLoss{};
    if (!existing.isFile())
        return {ValuesProblem::NotAFile, path, {}};
    if (const std::uint32_t mode = ModeOf(existing); !PermissionsLetAnyoneUse(mode))
        return {LeftAloneProblem(mode), path, {}};
    return OpenAsTheLoadDoes(existing) ? ValuesLoss{} : ValuesLoss{ValuesProblem::CannotUse, path, {}};
}

bool ValuesFileExists(const HeldValuesFile& held)
{
    return QFileInfo(QtPath(held.file)).isFile();
}

bool ReadValuesFile(const HeldValuesFile& held, Prices& prices)
{
    const std::unique_ptr<QFile> file = OpenAsTheLoadDoes(QFileInfo(QtPath(held.file)));
    if (!file)
        return false;
    ValuesRecord record{};
    const qint64 count = file->read(reinterpret_cast<char*>(record.data()), qint64(record.size()));
    if (count < 0)
        return false;
    prices = DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
    return true;
}

ValuesLoss SaveValuesFile(const HeldValuesFile& held, const Prices& prices)
{
    const std::filesystem::path& path = held.file;
    if (path.empty())
        return IsLoss(held.loss) ? held.loss : ValuesLoss{ValuesProblem::NoHome, {}, {}};
    HeldValuesFile place = held;
    HoldFolder(place, true);
    if (IsLoss(place.loss))
        return place.loss;
    // What the load would not read is left untouched.
    if (ValuesLoss found = ExamineValuesFile(place); found.problem != ValuesProblem::None)
        return found;
    const QFileInfo existing(QtPath(path));
    const ValuesLoss failed{ValuesProblem::CannotWrite, existing.filePath().toStdString(), {}};
    const ValuesRecord record = EncodeValues(prices);
    QSaveFile file(existing.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return existing.exists() && OverwriteInPlace(existing.filePath(), record) ? ValuesLoss{} : failed;
    if (file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size())) != qint64(record.size())) {
        file.cancelWriting();
        return failed;
    }
    return file.commit() ? ValuesLoss{} : failed;
}

}  // namespace vantrel
