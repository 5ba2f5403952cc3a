// The POSIX store (StoreContract.h): its folder held by a descriptor from
// start to end, reached by the trusted walk (FolderWalk.h), saved by the
// atomic replace (AtomicReplace.h) with what the old file had carried
// across (CarryAcross.h), or by the in-place write (InPlaceWrite.h), as the
// engine's rules decide (core/ValuesTrust.h, core/ValuesSaving.h).

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "core/FolderTakeBack.h"
#include "core/ValuesFile.h"
#include "core/ValuesPlace.h"
#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "platform/values/StoreContract.h"
#include "platform/values/posix/Accounts.h"
#include "platform/values/posix/AtomicReplace.h"
#include "platform/values/posix/CarryAcross.h"
#include "platform/values/posix/Descriptor.h"
#include "platform/values/posix/FileBytes.h"
#include "platform/values/posix/FolderSync.h"
#include "platform/values/posix/FolderWalk.h"
#include "platform/values/posix/InPlaceWrite.h"
#include "platform/values/posix/KernelFeatures.h"
#include "platform/values/posix/Leftovers.h"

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

// How the file found at the place may be used (UseOfExistingFile), in its
// folder or in a folder moved aside from the user's data folder's place.
FileUse UseOf(const Place& place, const struct stat& file, bool inFolderMovedAside = false)
{
    struct stat folder{};
    const ExistingFileFacts facts{
        .mode = std::uint32_t(file.st_mode & 07777),
        .owner = std::uint32_t(file.st_uid),
        .userMayRead = ::faccessat(place.folder.get(), place.name.c_str(), R_OK, 0) == 0,
        .userMayWrite = ::faccessat(place.folder.get(), place.name.c_str(), W_OK, 0) == 0,
        .folderIsUsersAlone = ::fstat(place.folder.get(), &folder) == 0
                              && IsPrivateFolder(FolderOwnership(place.folder.get(), folder), RunningUser()),
        .inFolderMovedAside = inFolderMovedAside,
    };
    return UseOfExistingFile(facts, RunningUser());
}

// The prices of the file found at the place, where the load may take them
// (UseOf): its first 80 bytes, zeros for those a short file lacks.
std::optional<Prices> LoadablePrices(const Place& place, const struct stat& found, bool inFolderMovedAside)
{
    if (const FileUse use = UseOf(place, found, inFolderMovedAside);
        use != FileUse::LoadAndSave && use != FileUse::LoadAndReplace)
        return std::nullopt;
    const Descriptor file = OpenForReading(place, found);
    ValuesRecord record{};
    const ssize_t count = file.valid() ? ReadFromStart(file.get(), record.data(), record.size()) : -1;
    if (count < 0)
        return std::nullopt;
    return DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
}

// What stands in the way of a save at the place: the file found there
// resolved into `place` and `status`.
ValuesLoss Examine(Place& place, struct stat& status, const std::string& path, FileUse& use)
{
    use = FileUse::LeftAlone;
    switch (Resolve(place, status)) {
    case Found::ForeignLink: return {.problem = ValuesProblem::ForeignLink, .path = path};
    case Found::Other: return {.problem = ValuesProblem::NotAFile, .path = path};
    case Found::Missing: use = FileUse::LoadAndSave; return {};
    case Found::File: break;
    }
    use = UseOf(place, status);
    if (use != FileUse::LeftAlone)
        return {};
    const ValuesProblem problem = LeftAloneProblem(std::uint32_t(status.st_mode));
    // A file that anyone may use, on a file system mounted read-only: the
    // place, not the file's rights, is what the user must be told about.
    if (problem == ValuesProblem::CannotUse && ::faccessat(place.folder.get(), place.name.c_str(), W_OK, 0) != 0
        && errno == EROFS)
        return SystemLoss(ValuesProblem::CannotWrite, path, EROFS);
    return {.problem = problem, .path = path};
}

// Renames another account's file at the place aside, whole, under a name
// that says whose it is; returns that name. Only the entry of that name
// itself, never what a link leads to.
std::optional<std::string> SetAside(const Place& place, const struct stat& found)
{
    struct stat entry{};
    if (::fstatat(place.folder.get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0
        || entry.st_dev != found.st_dev || entry.st_ino != found.st_ino) {
        errno = EPERM;
        return std::nullopt;
    }
    const std::uint32_t owner = std::uint32_t(found.st_uid);
    std::string aside = AsideName(place.name, owner);
    struct stat taken{};
    for (int attempt = 2;
         ::fstatat(place.folder.get(), aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 && attempt <= kAsideAttempts;
         ++attempt)
        aside = AsideName(place.name, owner, attempt);
    if (::renameat(place.folder.get(), place.name.c_str(), place.folder.get(), aside.c_str()) != 0
        || !SyncFolder(place.folder.get()))
        return std::nullopt;
    return aside;
}

// Whether the held folder has been removed (its last name gone).
bool FolderGone(int folder)
{
    struct stat status{};
    return ::fstat(folder, &status) != 0 || status.st_nlink == 0;
}

ValuesLoss WriteFailed(const std::string& path, int error)
{
    return SystemLoss(ValuesProblem::CannotWrite, path, error);
}

// Writes the record as the plan says; the fallback where a new file cannot
// be made or cannot take over what it must.
bool WriteInPlace(SaveMethod method, const Place& place, const ValuesRecord& record)
{
    switch (method) {
    case SaveMethod::OverwriteInPlace: return OverwriteInPlace(place, record);
    case SaveMethod::CreateInPlace: return CreateInPlace(place, record);
    case SaveMethod::Refuse:
    case SaveMethod::NewFile: break;
    }
    return false;
}

// Replaces the file at the place, or makes it, without ever destroying the
// previous contents.
ValuesLoss Save(Place place, const Prices& prices, const std::string& path)
{
    if (FolderGone(place.folder.get()))
        return {.problem = ValuesProblem::FolderGone, .path = path};
    struct stat old{};
    FileUse use = FileUse::LeftAlone;
    if (ValuesLoss found = Examine(place, old, path, use); found.problem != ValuesProblem::None)
        return found;
    // Put there during the run: set aside, and the name is free for a new
    // file of the user's own.
    if (use == FileUse::SetAside) {
        if (!SetAside(place, old))
            return WriteFailed(path, errno);
        old = {};
        use = FileUse::LoadAndSave;
    }

    const ValuesRecord record = EncodeValues(prices);
    errno = 0;
    const bool present = S_ISREG(old.st_mode);
    const SavePlan plan = PlanSave(
        {.filePresent = present,
         .use = use,
         .folderAppendOnly = FolderIsAppendOnly(place.folder.get()),
         .superUser = RunningUser() == kSuperUser,
         .existingSize = present ? std::uint64_t(old.st_size) : 0,
         .folderHasDefaultAccessList = !present && HasDefaultAccessList(place.folder.get())});
    if (plan.method != SaveMethod::NewFile)
        return WriteInPlace(plan.method, place, record) ? ValuesLoss{} : WriteFailed(path, errno);
    AtomicReplace file(place.folder.get(), place.name, plan.carry == CarryOver::DefaultAccessList ? 0666 : 0600);
    if (!file.valid() || !CarryAcross(file.fd(), place, old, plan))
        return WriteInPlace(plan.fallback, place, record) ? ValuesLoss{} : WriteFailed(path, errno);
    if (WriteFromStart(file.fd(), record.data(), record.size()) != record.size() || !file.commit()) {
        const int error = errno;
        const bool full = error == ENOSPC || error == EDQUOT;
        return full && WriteInPlace(plan.whenFull, place, record) ? ValuesLoss{} : WriteFailed(path, error);
    }
    ClearLeftovers(place);
    return {};
}

// The prices of the values file in a folder moved aside, where the user may
// load them: the super-user's leftover alone (no link followed), and
// nothing of it is changed.
std::optional<Prices> PricesMovedAside(const Place& place)
{
    struct stat status{};
    if (!place.folder.valid() || ::fstatat(place.folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return LoadablePrices(place, status, true);
}

// The place of a held file: its held folder.
std::optional<Place> PlaceOf(const HeldValuesFile& held)
{
    if (!held.folder || held.folder->get() < 0)
        return std::nullopt;
    Descriptor folder(::fcntl(held.folder->get(), F_DUPFD_CLOEXEC, 0));
    if (!folder.valid())
        return std::nullopt;
    return Place{.folder = std::move(folder), .name = held.file.filename().native()};
}

}  // namespace

void HoldFolder(HeldValuesFile& held, bool create)
{
    std::optional<MovedAside> moved;
    std::optional<Place> place = OpenPlace(held.file, held.inUserDataFolder, create, &held.loss, &moved);
    held.folder = std::make_shared<HeldFolder>(place ? place->folder.release() : -1);
    if (moved) {
        held.carried = PricesMovedAside(
            Place{.folder = std::move(moved->folder), .name = held.file.filename().native()});
        held.notice = TakeBackNotice(moved->path, moved->owner, AccountName(moved->owner), moved->asidePath,
                                     held.carried.has_value());
        return;
    }
    // Another account's file where the user's belongs goes aside before
    // anything reads it.
    std::optional<Place> found = PlaceOf(held);
    struct stat status{};
    if (!found || ::fstatat(found->folder.get(), found->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode) || UseOf(*found, status) != FileUse::SetAside)
        return;
    if (const std::optional<std::string> aside = SetAside(*found, status))
        held.notice = SetAsideNotice(held.file.native(), std::uint32_t(status.st_uid), AccountName(status.st_uid),
                                     (held.file.parent_path() / *aside).native());
}

ValuesFileFacts GatherValuesFileFacts(const HeldValuesFile& held, const std::filesystem::path& executable)
{
    ValuesFileFacts facts;
    std::optional<Place> place = PlaceOf(held);
    struct stat file{}, program{}, folder{};
    if (place) {
        const bool folderKnown = ::fstat(place->folder.get(), &folder) == 0;
        facts.folderWritable = FolderTakesNewFiles(*place);
        facts.folderIsUsersOwn = folderKnown && folder.st_uid == RunningUser();
        switch (Resolve(*place, file)) {
        case Found::Missing: facts.entry = ValuesEntry::Missing; break;
        case Found::ForeignLink: facts.entry = ValuesEntry::ForeignLink; break;
        case Found::Other: facts.entry = ValuesEntry::Other; break;
        case Found::File:
            facts.entry = ValuesEntry::RegularFile;
            facts.anyoneMayWriteFile = (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
            facts.userMayWriteFile = ::faccessat(place->folder.get(), place->name.c_str(), W_OK, 0) == 0;
            facts.fileIsUsersOwn = file.st_uid == RunningUser();
            facts.othersMayWriteFolder = !folderKnown || OthersMayWriteIn(FolderOwnership(place->folder.get(), folder));
            facts.isTheExecutable = ::stat(executable.c_str(), &program) == 0 && program.st_dev == file.st_dev
                                    && program.st_ino == file.st_ino;
            break;
        }
    } else {
        facts.entry = ValuesEntry::Other;
    }
    return facts;
}

ValuesLoss ExamineValuesFile(const HeldValuesFile& held)
{
    std::optional<Place> place = PlaceOf(held);
    if (!place)
        return {.problem = ValuesProblem::DoesNotExist, .path = held.file.parent_path().native()};
    struct stat status{};
    FileUse use = FileUse::LeftAlone;
    return Examine(*place, status, held.file.native(), use);
}

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::filesystem::path RunningExecutablePath()
{
    if (std::optional<std::filesystem::path> executable = ExecutableFromKernel())
        return *executable;
    return NativePath(QCoreApplication::applicationFilePath());
}

bool ValuesFileExists(const HeldValuesFile& held)
{
    // Reading a pipe or a device of that name could wait for ever or read
    // anything.
    std::optional<Place> place = PlaceOf(held);
    struct stat status{};
    const Found found = place ? Resolve(*place, status) : Found::Other;
    return found == Found::File || (found == Found::Missing && held.carried);
}

bool ReadValuesFile(const HeldValuesFile& held, Prices& prices)
{
    // Only a file the save may take the prices back to is loaded.
    std::optional<Place> place = PlaceOf(held);
    struct stat status{};
    const Found found = place ? Resolve(*place, status) : Found::Other;
    if (found == Found::Missing && held.carried) {
        prices = *held.carried;
        return true;
    }
    std::optional<Prices> loaded = found == Found::File ? LoadablePrices(*place, status, false) : std::nullopt;
    if (loaded)
        prices = *loaded;
    return loaded.has_value();
}

ValuesLoss SaveValuesFile(const HeldValuesFile& held, const Prices& prices)
{
    std::optional<Place> place = PlaceOf(held);
    if (!place)
        return IsLoss(held.loss)
                   ? held.loss
                   : ValuesLoss{.problem = ValuesProblem::DoesNotExist, .path = held.file.parent_path().native()};
    return Save(std::move(*place), prices, held.file.native());
}

}  // namespace vantrel
