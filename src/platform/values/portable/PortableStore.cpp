// The portable store (StoreContract.h): the values file through Qt's files
// alone, whose text paths are the system's own: on systems without POSIX,
// and on Linux too when the build asks for it, so that it is tested there.

#include <algorithm>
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

// Whether this user may open the existing file to read it, or to write it
// at its end, which changes nothing in it.
bool UserMay(const QString& path, QIODevice::OpenMode mode)
{
    QFile file(path);
    return file.open(mode | QIODevice::ExistingOnly);
}

// How the existing regular file may be used (UseOfExistingFile), from what
// Qt can tell: its permissions and what this user may open it for. Qt knows
// neither owners nor the running user nor whether a folder is the user's
// alone: the file is judged as the user's own, in no private folder.
FileUse UseOf(const QFileInfo& file)
{
    return UseOfExistingFile({.mode = ModeOf(file),
                              .owner = kUnknownAccount,
                              .userMayRead = UserMay(file.filePath(), QIODevice::ReadOnly),
                              .userMayWrite = UserMay(file.filePath(), QIODevice::WriteOnly | QIODevice::Append),
                              .folderIsUsersAlone = false},
                             kUnknownAccount);
}

// The file open for reading and writing where the load reads it, and so
// where the save may replace it: a regular file the rules let this user
// load. Null elsewhere.
std::unique_ptr<QFile> OpenAsTheLoadDoes(const QFileInfo& info)
{
    if (!info.isFile() || UseOf(info) == FileUse::LeftAlone)
        return nullptr;
    auto file = std::make_unique<QFile>(info.filePath());
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return nullptr;
    return file;
}

// Overwrites the record at the start of the existing file; a write that
// stops short is undone as UndoShortWrite says.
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
        const ShortWriteUndo undo = UndoShortWrite({.written = std::uint64_t(std::max<qint64>(written, 0)),
                                                    .oldRead = std::uint64_t(old.size()),
                                                    .oldSize = std::uint64_t(oldSize)});
        if (undo.restoreBytes > 0 && file.seek(0))
            file.write(old.left(qsizetype(undo.restoreBytes)));
        if (undo.cutBackTo)
            file.resize(qint64(*undo.cutBackTo));
        return false;
    }
    return file.size() <= qint64(record.size()) || file.resize(qint64(record.size()));
}

// Writes the record as the plan says where no new file takes the old one's
// place.
bool WriteInPlace(SaveMethod method, const QString& path, const ValuesRecord& record)
{
    switch (method) {
    case SaveMethod::OverwriteInPlace: return OverwriteInPlace(path, record);
    case SaveMethod::CreateInPlace:
    case SaveMethod::Refuse:
    case SaveMethod::NewFile: break;
    }
    return false;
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
        held.loss = {.problem = ValuesProblem::CannotMake,
                     .path = QtPath(folder).toStdString(),
                     .detail = error.message()};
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
    facts.userMayWriteFile = file.isFile() && UserMay(file.filePath(), QIODevice::WriteOnly | QIODevice::Append);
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
        return existing.isSymLink() ? ValuesLoss{.problem = ValuesProblem::NotAFile, .path = path} : ValuesLoss{};
    if (!existing.isFile())
        return {.problem = ValuesProblem::NotAFile, .path = path};
    if (UseOf(existing) == FileUse::LeftAlone)
        return {.problem = LeftAloneProblem(ModeOf(existing)), .path = path};
    return {};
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
        return IsLoss(held.loss) ? held.loss : ValuesLoss{.problem = ValuesProblem::NoHome};
    HeldValuesFile place = held;
    HoldFolder(place, true);
    if (IsLoss(place.loss))
        return place.loss;
    // What the load would not read is left untouched.
    if (ValuesLoss found = ExamineValuesFile(place); found.problem != ValuesProblem::None)
        return found;
    const QFileInfo existing(QtPath(path));
    const ValuesLoss failed{.problem = ValuesProblem::CannotWrite, .path = existing.filePath().toStdString()};
    // Qt tells neither whether a folder's entries can only be added nor
    // whether the super-user saves; the file passed the examination above.
    const SavePlan plan = PlanSave({.filePresent = existing.isFile(),
                                    .use = existing.isFile() ? UseOf(existing) : FileUse::LoadAndSave,
                                    .folderAppendOnly = false,
                                    .superUser = false,
                                    .existingSize = existing.isFile() ? std::uint64_t(existing.size()) : 0,
                                    .folderHasDefaultAccessList = false});
    const ValuesRecord record = EncodeValues(prices);
    if (plan.method != SaveMethod::NewFile)
        return WriteInPlace(plan.method, existing.filePath(), record) ? ValuesLoss{} : failed;
    // A new file keeps the old one's permissions (QSaveFile copies them) or
    // gets what Qt gives a new file under the umask.
    QSaveFile file(existing.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteInPlace(plan.fallback, existing.filePath(), record) ? ValuesLoss{} : failed;
    if (file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size())) != qint64(record.size())
        || !file.commit()) {
        // Qt reports a full disk as a lack of resources.
        const bool full = file.error() == QFileDevice::ResourceError;
        file.cancelWriting();
        return full && WriteInPlace(plan.whenFull, existing.filePath(), record) ? ValuesLoss{} : failed;
    }
    return {};
}

}  // namespace vantrel
