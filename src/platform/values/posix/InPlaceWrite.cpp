/*
 * Writes the values record into the values file itself rather than into a new file that replaces
 * it. OverwriteInPlace opens the existing regular file through OpenUsableFile, keeps its old first
 * bytes, and writes the record from the start; if the write stops short, it puts back what
 * UndoShortWrite says before failing. CreateInPlace makes the file under its own name and refuses
 * one that already exists. Both put the data on disk before reporting success.
 */
#include "platform/values/posix/InPlaceWrite.h"

#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "platform/values/posix/FileBytes.h"
#include "platform/values/posix/FolderSync.h"
#include "platform/values/posix/Umask.h"

namespace vantrel {

namespace {

// Opens the existing regular file at the place for reading and writing,
// never a link put there meanwhile, never waiting on a pipe or device.
Descriptor OpenUsableFile(const Place& place)
{
    Descriptor file(
        ::openat(place.folder.get(), place.name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status{};
    // A missing entry, a non-regular file or rights that PermissionsLetAnyoneUse rejects all give
    // an invalid descriptor, so the caller fails without writing.
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || !PermissionsLetAnyoneUse(std::uint32_t(status.st_mode)))
        return Descriptor();
    return file;
}

}  // namespace

bool OverwriteInPlace(const Place& place, const ValuesRecord& record)
{
    Descriptor file = OpenUsableFile(place);
    struct stat status{};
    if (!file.valid() || ::fstat(file.get(), &status) != 0)
        return false;
    ValuesRecord old{};
    // The old bytes are read before anything is written so that a short write can restore them; a
    // read error stops here with the file untouched.
    const ssize_t oldCount = ReadFromStart(file.get(), old.data(), old.size());
    if (oldCount < 0)
        return false;
    const std::size_t written = WriteFromStart(file.get(), record.data(), record.size());
    if (written != record.size()) {
        const ShortWriteUndo undo = UndoShortWrite(
            {.written = written, .oldRead = std::uint64_t(oldCount), .oldSize = std::uint64_t(status.st_size)});
        // Only the number of old bytes UndoShortWrite names is written back, and the file is cut
        // back only where it asks.
        WriteFromStart(file.get(), old.data(), std::size_t(undo.restoreBytes));
        if (undo.cutBackTo)
            (void)!::ftruncate(file.get(), off_t(*undo.cutBackTo));
        return false;
    }
    // A longer old file is cut to the record's size, so no old tail follows the new record.
    if (status.st_size > off_t(record.size()) && ::ftruncate(file.get(), off_t(record.size())) != 0)
        return false;
    // A failure of either the data sync or the close reports the save as failed.
    return ::fdatasync(file.get()) == 0 && file.close();
}

bool CreateInPlace(const Place& place, const ValuesRecord& record)
{
    const mode_t mode = CreatedFileMode(UmaskAtStart());
    Descriptor file(::openat(place.folder.get(), place.name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    // O_EXCL makes an existing name fail; fchmod sets `mode` exactly, whatever the umask took off
    // at open; SyncFolder puts the new entry itself on disk.
    return file.valid() && ::fchmod(file.get(), mode) == 0
           && WriteFromStart(file.get(), record.data(), record.size()) == record.size() && ::fsync(file.get()) == 0
           && file.close() && SyncFolder(place.folder.get());
}

}  // namespace vantrel
