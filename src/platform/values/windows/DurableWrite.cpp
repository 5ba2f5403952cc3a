/*
 * Writes a save's bytes to disk on Windows in one of three ways: through a new neighbouring file
 * that is flushed and then moved over the target, by overwriting the target in place while keeping
 * its old bytes to put back, or by creating the target under its own name. Each returns a
 * WriteResult that pairs an outcome with the system error behind it, so every error is captured
 * before the next system call can reset it. ClearLeftovers deletes the temporary files that
 * interrupted saves left, judging each one through its own open handle.
 */
#include "platform/values/windows/DurableWrite.h"

#include <windows.h>

#include <aclapi.h>

#include <string>
#include <vector>

#include "core/ValuesSaving.h"
#include "platform/values/windows/LongPaths.h"
#include "platform/values/windows/Rights.h"

namespace vantrel {

namespace {

// Sole owner of one Win32 handle, closed on reset or destruction; copying is deleted so that no
// handle is closed twice. Only INVALID_HANDLE_VALUE counts as empty, which is what CreateFileW
// returns on failure.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (valid())
            ::CloseHandle(handle_);
        handle_ = handle;
    }
    void close() { reset(); }

private:
    HANDLE handle_;
};

// Both codes the system gives for a volume out of space map to WriteOutcome::DiskFull.
bool IsFull(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// Another program has the file open without letting others replace it.
bool IsHeld(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// A file being deleted, or held by a scanner, refuses a replace as denied
// for a moment too; a lasting denial is told after the same short wait.
bool MayPass(DWORD error)
{
    return IsHeld(error) || error == ERROR_ACCESS_DENIED;
}

// Gives the new file the old one's access list, as it was set (inherited
// or protected).
bool CopyAccessList(const std::wstring& from, HANDLE to)
{
    // The system allocates the descriptor, and list points inside it, so the descriptor is freed
    // only after SetSecurityInfo has used the list.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ACL* list = nullptr;
    const DWORD status = ::GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                 nullptr, &list, nullptr, &descriptor);
    if (status == ERROR_FILE_NOT_FOUND)
        return true;  // nothing to take over: the folder's rights, as for any new file
    // The call returns its error instead of setting it, so it is stored as the last error for the
    // caller's GetLastError.
    if (status != ERROR_SUCCESS) {
        ::SetLastError(status);
        return false;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    // Carries over whether the old list blocks inheritance from the folder, as well as the list's
    // entries.
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION
                                      | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const bool copied = ::SetSecurityInfo(to, SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
    ::LocalFree(descriptor);
    return copied;
}

// Loops because one WriteFile may take fewer bytes than asked; a write of zero bytes is reported
// as a full disk, which also keeps the loop from spinning.
bool WriteAll(HANDLE file, std::span<const unsigned char> bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_HANDLE_DISK_FULL);
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

// Six letters and digits, a new set on each call.
std::wstring Suffix(unsigned attempt)
{
    static const wchar_t kDigits[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    // The seed mixes the tick count, the process id and the attempt number, so two processes or
    // two retries rarely draw the same name; each character advances the seed once and takes its
    // high bits modulo 36 to pick one of the 36 letters and digits.
    unsigned long long seed = ::GetTickCount64() * 6364136223846793005ull
                              + ::GetCurrentProcessId() * 1442695040888963407ull + attempt * 2862933555777941757ull;
    std::wstring suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        suffix += kDigits[(seed >> 33) % 36];
    }
    return suffix;
}

// Must be called right after the failing call, before anything else changes the last error.
WriteResult Failure(WriteOutcome outcome)
{
    return {outcome, ::GetLastError()};
}

}  // namespace

bool WaitBriefly(int attempt)
{
    // Attempts 1 to 10 sleep 100 ms and allow another try, and the 11th call refuses, so a replace
    // is tried at most eleven times.
    if (attempt > 10)
        return false;
    ::Sleep(100);
    return true;
}

WriteResult WriteThroughNewFile(const std::filesystem::path& target, std::span<const unsigned char> bytes,
                                NewFileRights rights, const RetryWait& wait)
{
    const std::wstring targetPath = SystemPath(target);
    std::wstring temporaryPath;
    Handle file(INVALID_HANDLE_VALUE);
    OwnedByTheUser owner;
    // A clash with an existing name only draws a new suffix, up to 100 times; any other error ends
    // the save at once with NoNewFile.
    for (unsigned attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporaryPath = targetPath + std::wstring(kTemporaryInfix.begin(), kTemporaryInfix.end()) + Suffix(attempt);
        // Share mode 0 keeps others from opening the temporary file while it is written; WRITE_DAC
        // lets CopyAccessList set its list.
        file.reset(::CreateFileW(temporaryPath.c_str(), GENERIC_WRITE | DELETE | WRITE_DAC, 0, owner.attributes(),
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return Failure(WriteOutcome::NoNewFile);
    }
    if (!file.valid())
        return Failure(WriteOutcome::NoNewFile);
    // If the old list cannot be taken over, nothing replaces the old file: the temporary file is
    // removed and the outcome is NotReplaced.
    if (rights == NewFileRights::FromOldFile && !CopyAccessList(targetPath, file.get())) {
        // The error is read before close and delete, which would overwrite it.
        const DWORD error = ::GetLastError();
        file.close();
        ::DeleteFileW(temporaryPath.c_str());
        return {WriteOutcome::NotReplaced, error};
    }
    // Data is flushed before the move, so the target's name never points at a file whose bytes are
    // not yet on disk.
    if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
        const DWORD error = ::GetLastError();
        file.close();
        ::DeleteFileW(temporaryPath.c_str());
        return {IsFull(error) ? WriteOutcome::DiskFull : WriteOutcome::Failed, error};
    }
    file.close();

    // Only sharing, lock and access-denied refusals are retried, and only while wait agrees; an
    // empty wait means a single try. On giving up, the temporary file is deleted and the old file
    // stays as it was.
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(temporaryPath.c_str(), targetPath.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {WriteOutcome::Written, 0};
        const DWORD error = ::GetLastError();
        if (MayPass(error) && wait && wait(attempt))
            continue;
        ::DeleteFileW(temporaryPath.c_str());
        // A scanner that holds the file past the wait ends as Busy, a lasting denial ends as
        // NotReplaced, and any other error ends as Failed.
        return {IsHeld(error)    ? WriteOutcome::Busy
                : MayPass(error) ? WriteOutcome::NotReplaced
                                 : WriteOutcome::Failed,
                error};
    }
}

WriteResult OverwriteInPlace(const std::filesystem::path& target, std::span<const unsigned char> bytes)
{
    // Opened with read sharing only, so no one else writes to or deletes the file while it is
    // overwritten.
    Handle file(::CreateFileW(SystemPath(target).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return Failure(IsHeld(::GetLastError()) ? WriteOutcome::Busy : WriteOutcome::Failed);
    // Only as many old bytes as the record holds are kept, since only those can be overwritten.
    // Example: a 40-byte old file under a 64-byte record gives oldCount 40 and oldSize 40; if the
    // write stops after 50 bytes, the 40 old bytes go back at the start and the file is cut back
    // to 40.
    std::vector<unsigned char> old(bytes.size());
    DWORD oldCount = 0;
    LARGE_INTEGER oldSize{};
    // SetFilePointer returns the new position, so anything other than 0 means the rewind failed.
    if (!::ReadFile(file.get(), old.data(), DWORD(old.size()), &oldCount, nullptr)
        || !::GetFileSizeEx(file.get(), &oldSize) || ::SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) != 0)
        return Failure(WriteOutcome::Failed);
    if (!WriteAll(file.get(), bytes)) {
        const DWORD error = ::GetLastError();
        // What was written goes back; the file keeps its old length.
        DWORD written = 0;
        ::SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
        ::WriteFile(file.get(), old.data(), oldCount, &written, nullptr);
        ::SetFilePointerEx(file.get(), oldSize, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file.get());
        return {IsFull(error) ? WriteOutcome::DiskFull : WriteOutcome::Failed, error};
    }
    // After the write the file pointer stands at the record's end, so SetEndOfFile cuts off any
    // old bytes past the new length.
    if (!::SetEndOfFile(file.get()) || !::FlushFileBuffers(file.get()))
        return Failure(WriteOutcome::Failed);
    return {WriteOutcome::Written, 0};
}

namespace {

std::int64_t Seconds(const FILETIME& time)
{
    // FILETIME counts 100-nanosecond intervals, so dividing by ten million gives whole seconds.
    return std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10'000'000;
}

std::string Utf8Name(const std::wstring& name)
{
    const std::u8string text = std::filesystem::path(name).u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

void ClearLeftovers(const std::filesystem::path& target)
{
    WIN32_FILE_ATTRIBUTE_DATA saved{};
    // Without the target's own attributes there is no last write to measure against, so nothing is
    // cleared.
    if (!::GetFileAttributesExW(SystemPath(target).c_str(), GetFileExInfoStandard, &saved))
        return;
    const std::wstring targetName = target.filename().native();
    // Matches every name that is the target's full name followed by the temporary infix.
    const std::wstring pattern = SystemPath(target) + std::wstring(kTemporaryInfix.begin(), kTemporaryInfix.end())
                                 + L"*";
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::filesystem::path leftover = target.parent_path() / found.cFileName;
        // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target. Sharing only
        // reads keeps others from writing to or deleting the entry while it is judged, and DELETE
        // lets the same handle remove it.
        Handle file(::CreateFileW(SystemPath(leftover).c_str(), READ_CONTROL | DELETE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        if (!file.valid() || !::GetFileInformationByHandle(file.get(), &information))
            continue;
        // ageSeconds is how long before the target's last write the leftover was last written; it
        // is negative when the leftover is newer.
        const LeftoverFacts facts{.regularFile = !(information.dwFileAttributes
                                                   & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
                                                      | FILE_ATTRIBUTE_DEVICE)),
                                  .usersOwn = RightsOf(file.get()).owner == Owner::TheUser,
                                  .links = information.nNumberOfLinks,
                                  .size = (std::uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow,
                                  .ageSeconds = Seconds(saved.ftLastWriteTime) - Seconds(information.ftLastWriteTime)};
        // Entries that cannot be opened or read, and those IsLeftover rejects, are skipped; the
        // continue still reaches FindNextFileW.
        if (!IsLeftover(Utf8Name(found.cFileName), Utf8Name(targetName), facts))
            continue;
        // Marked for deletion through the handle judged, not by name again.
        FILE_DISPOSITION_INFO disposition{.DeleteFile = TRUE};
        ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

WriteResult CreateInPlace(const std::filesystem::path& target, std::span<const unsigned char> bytes)
{
    const std::wstring path = SystemPath(target);
    OwnedByTheUser owner;
    // CREATE_NEW fails when the name is taken, so an existing file is never overwritten here; that
    // case returns NoNewFile.
    Handle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, owner.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return Failure(WriteOutcome::NoNewFile);
    // A file whose write failed is deleted, so no partial file is left under the target's name.
    if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
        const DWORD error = ::GetLastError();
        file.close();
        ::DeleteFileW(path.c_str());
        return {IsFull(error) ? WriteOutcome::DiskFull : WriteOutcome::Failed, error};
    }
    // The handle closes when file leaves scope, after the flush.
    return {WriteOutcome::Written, 0};
}

}  // namespace vantrel
