// The values file on Windows: its folder held open from start to end, so
// that no one can move or replace it while the program runs; trust read from
// owners and access lists (Rights.h); saved through a new file written
// through to the disk (DurableWrite.h); all as the engine's rules decide
// (core/ValuesTrust.h, core/ValuesSaving.h). Every path goes to the wide
// calls with the long-path prefix (LongPaths.h).

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/FolderTakeBack.h"
#include "core/ValuesFile.h"
#include "core/ValuesPlace.h"
#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "platform/values/StoreContract.h"
#include "platform/values/windows/DurableWrite.h"
#include "platform/values/windows/LongPaths.h"
#include "platform/values/windows/Rights.h"

namespace vantrel {

// The folder opened without sharing its deletion: while it is held, neither
// it nor any folder above it can be renamed, moved or removed.
class HeldFolder {
public:
    explicit HeldFolder(HANDLE handle) : handle_(handle) {}
    ~HeldFolder()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    const HANDLE handle_;
};

namespace {

HANDLE OpenFolder(const std::filesystem::path& folder)
{
    return ::CreateFileW(SystemPath(folder).c_str(), FILE_LIST_DIRECTORY | READ_CONTROL | SYNCHRONIZE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
}

// Makes the folder and those above it that are missing; they take the
// rights of the folder they are made in, as the desktop's own do, and the
// user's account as their owner.
bool MakeFolders(const std::filesystem::path& folder)
{
    OwnedByTheUser owner;
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (!partial.has_relative_path())
            continue;
        const std::wstring path = SystemPath(partial);
        if (!::CreateDirectoryW(path.c_str(), owner.attributes()) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

// Opens the existing file for a kind of access, sharing everything, and
// says whether the system allows it.
bool MayOpen(const std::filesystem::path& file, DWORD access)
{
    const HANDLE handle = ::CreateFileW(SystemPath(file).c_str(), access,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

enum class Found { Missing, File, Other };

struct FileFound {
    Found found = Found::Other;
    DWORD attributes = 0;
    std::uint64_t size = 0;
};

// A link or junction of any kind counts as something else: its target is
// not the user's to judge.
FileFound Look(const std::filesystem::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(SystemPath(file).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = ::GetLastError();
        return {.found = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::Missing
                                                                                        : Found::Other};
    }
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return {.found = Found::Other, .attributes = data.dwFileAttributes};
    return {.found = Found::File,
            .attributes = data.dwFileAttributes,
            .size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

bool ReadOnly(const FileFound& file)
{
    return (file.attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

EntryRights FileRights(const std::filesystem::path& file)
{
    const HANDLE handle = ::CreateFileW(SystemPath(file).c_str(), READ_CONTROL,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const EntryRights rights = RightsOf(handle);
    ::CloseHandle(handle);
    return rights;
}

bool FolderIsUsersAlone(const HeldFolder& folder)
{
    return IsPrivateFolder(OwnershipOf(RightsOf(folder.get())), kRunningAccount);
}

// How the file found may be used (UseOfExistingFile).
FileUse UseOf(const std::filesystem::path& file, const FileFound& found, const HeldFolder& folder)
{
    const EntryRights rights = FileRights(file);
    const ExistingFileFacts facts{.mode = OwnershipOf(rights, ReadOnly(found)).mode,
                                  .owner = AccountOf(rights.owner),
                                  .userMayRead = MayOpen(file, GENERIC_READ),
                                  .userMayWrite = !ReadOnly(found) && MayOpen(file, GENERIC_WRITE),
                                  .folderIsUsersAlone = FolderIsUsersAlone(folder)};
    return UseOfExistingFile(facts, kRunningAccount);
}

std::uint32_t ModeOf(const std::filesystem::path& file, const FileFound& found)
{
    return OwnershipOf(FileRights(file), ReadOnly(found)).mode;
}

ValuesLoss Examine(const HeldValuesFile& held, const FileFound& found, FileUse& use)
{
    use = FileUse::LeftAlone;
    const std::string path = PathWords(held.file);
    switch (found.found) {
    case Found::Missing: use = FileUse::LoadAndSave; return {};
    case Found::Other: return {.problem = ValuesProblem::NotAFile, .path = path};
    case Found::File: break;
    }
    use = UseOf(held.file, found, *held.folder);
    if (use != FileUse::LeftAlone)
        return {};
    const std::uint32_t mode = ModeOf(held.file, found);
    return {.problem = LeftAloneProblem(mode), .path = path};
}

// Renames another account's file aside, whole, under a name that says it
// was another's; returns that path. Never over a file already there.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file)
{
    const std::u8string name = file.filename().u8string();
    for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
        const std::string aside = AsideName(std::string(name.begin(), name.end()), kAnotherAccount, attempt);
        const std::filesystem::path asidePath = file.parent_path() / std::u8string(aside.begin(), aside.end());
        if (::MoveFileExW(SystemPath(file).c_str(), SystemPath(asidePath).c_str(), MOVEFILE_WRITE_THROUGH))
            return asidePath;
        if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS)
            return std::nullopt;
    }
    return std::nullopt;
}

bool Held(const HeldValuesFile& held)
{
    return held.folder && held.folder->valid();
}

ValuesLoss WriteFailed(const HeldValuesFile& held, const WriteResult& result)
{
    return {.problem = ValuesProblem::CannotWrite,
            .path = PathWords(held.file),
            .detail = result.error ? SystemWords(result.error) : std::string()};
}

WriteResult WriteInPlace(SaveMethod method, const std::filesystem::path& file, const ValuesRecord& record)
{
    switch (method) {
    case SaveMethod::OverwriteInPlace: return OverwriteInPlace(file, record);
    case SaveMethod::CreateInPlace: return CreateInPlace(file, record);
    case SaveMethod::Refuse:
    case SaveMethod::NewFile: break;
    }
    return {};
}

}  // namespace

void HoldFolder(HeldValuesFile& held, bool create)
{
    const std::filesystem::path folder = held.file.parent_path();
    if (create && held.inUserDataFolder && !MakeFolders(folder)) {
        held.loss = {.problem = ValuesProblem::CannotMake,
                     .path = PathWords(folder),
                     .detail = SystemWords(::GetLastError())};
        held.folder = std::make_shared<HeldFolder>(INVALID_HANDLE_VALUE);
        return;
    }
    held.folder = std::make_shared<HeldFolder>(OpenFolder(folder));
    if (!held.folder->valid()) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (held.inUserDataFolder || !missing)
            held.loss = {.problem = missing ? ValuesProblem::DoesNotExist : ValuesProblem::CannotUse,
                         .path = PathWords(folder),
                         .detail = SystemWords(error)};
        return;
    }
    // The program's own data folder is the user's alone, as its prices are:
    // in any other, nothing is loaded or saved.
    if (held.inUserDataFolder) {
        const EntryOwnership ownership = OwnershipOf(RightsOf(held.folder->get()));
        if (!IsPrivateFolder(ownership, kRunningAccount)) {
            held.loss = {.problem = FolderProblem(ownership, kRunningAccount), .path = PathWords(folder)};
            held.folder = std::make_shared<HeldFolder>(INVALID_HANDLE_VALUE);
            return;
        }
    }
    // Another account's file where the user's belongs goes aside before
    // anything reads it.
    const FileFound found = Look(held.file);
    if (found.found == Found::File && UseOf(held.file, found, *held.folder) == FileUse::SetAside)
        if (const std::optional<std::filesystem::path> aside = SetAside(held.file))
            held.notice = SetAsideNotice(PathWords(held.file), kAnotherAccount, "another account", PathWords(*aside));
}

ValuesFileFacts GatherValuesFileFacts(const HeldValuesFile& held, const std::filesystem::path& executable)
{
    ValuesFileFacts facts;
    if (!Held(held)) {
        facts.entry = ValuesEntry::Other;
        return facts;
    }
    // A file really made, and gone again when closed: the access list, not
    // the attributes, says whether the user may.
    // Named for this process, so that two copies starting at once do not
    // take each other's probe for a refusal.
    std::wstring suffix = std::to_wstring(::GetCurrentProcessId());
    suffix = std::wstring(kTemporarySuffixLength, L'p').substr(std::min(suffix.size(), kTemporarySuffixLength))
             + suffix.substr(suffix.size() - std::min(suffix.size(), kTemporarySuffixLength));
    const std::wstring probe = SystemPath(held.file) + std::wstring(kTemporaryInfix.begin(), kTemporaryInfix.end())
                               + suffix;
    const HANDLE made = ::CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    facts.folderWritable = made != INVALID_HANDLE_VALUE;
    if (facts.folderWritable)
        ::CloseHandle(made);
    const EntryRights folder = RightsOf(held.folder->get());
    facts.folderIsUsersOwn = folder.accountsOwn;

    const FileFound found = Look(held.file);
    switch (found.found) {
    case Found::Missing: facts.entry = ValuesEntry::Missing; break;
    case Found::Other: facts.entry = ValuesEntry::Other; break;
    case Found::File: {
        facts.entry = ValuesEntry::RegularFile;
        const EntryRights rights = FileRights(held.file);
        facts.anyoneMayWriteFile = !ReadOnly(found);
        facts.userMayWriteFile = !ReadOnly(found) && MayOpen(held.file, GENERIC_WRITE);
        facts.fileIsUsersOwn = rights.owner == Owner::TheUser;
        facts.othersMayWriteFolder = folder.othersMayWrite;
        std::error_code error;
        facts.isTheExecutable = std::filesystem::equivalent(SystemPath(held.file), SystemPath(executable), error);
        break;
    }
    }
    return facts;
}

ValuesLoss ExamineValuesFile(const HeldValuesFile& held)
{
    if (!Held(held))
        return {.problem = ValuesProblem::DoesNotExist, .path = PathWords(held.file.parent_path())};
    FileUse use = FileUse::LeftAlone;
    return Examine(held, Look(held.file), use);
}

bool ValuesFileExists(const HeldValuesFile& held)
{
    return Held(held) && Look(held.file).found == Found::File;
}

bool ReadValuesFile(const HeldValuesFile& held, Prices& prices)
{
    if (!Held(held))
        return false;
    const FileFound found = Look(held.file);
    if (found.found != Found::File)
        return false;
    const FileUse use = UseOf(held.file, found, *held.folder);
    if (use != FileUse::LoadAndSave && use != FileUse::LoadAndReplace)
        return false;
    const HANDLE file = ::CreateFileW(SystemPath(held.file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ValuesRecord record{};
    DWORD count = 0, read = 0;
    bool ok = true;
    while (ok && count < record.size()) {
        ok = ::ReadFile(file, record.data() + count, DWORD(record.size() - count), &read, nullptr);
        if (read == 0)
            break;
        count += read;
    }
    ::CloseHandle(file);
    if (!ok)
        return false;
    prices = DecodeValues(std::span<const unsigned char>(record.data(), std::size_t(count)));
    return true;
}

ValuesLoss SaveValuesFile(const HeldValuesFile& held, const Prices& prices)
{
    if (!Held(held))
        return IsLoss(held.loss)
                   ? held.loss
                   : ValuesLoss{.problem = ValuesProblem::DoesNotExist, .path = PathWords(held.file.parent_path())};
    const FileFound found = Look(held.file);
    FileUse use = FileUse::LeftAlone;
    if (ValuesLoss loss = Examine(held, found, use); loss.problem != ValuesProblem::None)
        return loss;

    // Put there during the run: set aside, and the name is free for a new
    // file of the user's own.
    bool present = found.found == Found::File;
    if (use == FileUse::SetAside) {
        if (!SetAside(held.file))
            return WriteFailed(held, {WriteOutcome::Failed, ::GetLastError()});
        present = false;
        use = FileUse::LoadAndSave;
    }
    // Windows has no folder that only takes new entries, and a new file
    // always takes its folder's inherited rights.
    const SavePlan plan = PlanSave({.filePresent = present,
                                    .use = use,
                                    .folderAppendOnly = false,
                                    .superUser = false,
                                    .existingSize = present ? found.size : 0,
                                    .folderHasDefaultAccessList = false});
    const ValuesRecord record = EncodeValues(prices);
    if (plan.method != SaveMethod::NewFile) {
        const WriteResult result = WriteInPlace(plan.method, held.file, record);
        return result.outcome == WriteOutcome::Written ? ValuesLoss{} : WriteFailed(held, result);
    }
    const NewFileRights rights = plan.carry == CarryOver::Sharing ? NewFileRights::FromOldFile
                                                                  : NewFileRights::FromFolder;
    WriteResult result = WriteThroughNewFile(held.file, record, rights);
    if (result.outcome == WriteOutcome::NoNewFile || result.outcome == WriteOutcome::NotReplaced)
        result = WriteInPlace(plan.fallback, held.file, record).outcome == WriteOutcome::Written
                     ? WriteResult{WriteOutcome::Written, 0}
                     : result;
    else if (result.outcome == WriteOutcome::DiskFull)
        result = WriteInPlace(plan.whenFull, held.file, record).outcome == WriteOutcome::Written
                     ? WriteResult{WriteOutcome::Written, 0}
                     : result;
    if (result.outcome != WriteOutcome::Written)
        return WriteFailed(held, result);
    ClearLeftovers(held.file);
    return {};
}

}  // namespace vantrel
