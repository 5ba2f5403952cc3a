#pragma once

// How a save writes the values file: the way it goes (a new file that takes
// the old one's place, or the old file written in place), what the new file
// takes over from the old one, the modes of what the program creates, and
// which leftovers of cut-short saves are cleared. The platform layer finds
// the facts and carries the plan out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ValuesTrust.h"

namespace vantrel {

enum class SaveMethod {
    Refuse,            // nothing is written
    NewFile,           // a new file takes the old one's place once all its bytes are on the disk
    OverwriteInPlace,  // the existing file's bytes are overwritten
    CreateInPlace,     // a first file made under its own name
};

// What the new file takes over from the file it replaces.
enum class CarryOver {
    CreatedMode,  // nothing was there: CreatedFileMode
    ModeOnly,     // the super-user's leftover in the user's own folder becomes the user's, with its mode
    Sharing,      // its mode, group, access control list and user attributes, which others rely on
    // Nothing was there and the folder has a default access list: the file
    // is made asking for 0666 and the list gives it its rights, without the
    // umask, as the system does for any program's new file there.
    DefaultAccessList,
};

struct SaveFacts {
    bool filePresent = false;            // a regular file stands at the place
    FileUse use = FileUse::LoadAndSave;  // UseOfExistingFile's verdict on it
    bool folderAppendOnly = false;       // entries may be added to the folder, never removed or renamed
    bool superUser = false;              // the super-user saves
    std::uint64_t existingSize = 0;      // the present file's size
    bool folderHasDefaultAccessList = false;
};

struct SavePlan {
    SaveMethod method = SaveMethod::Refuse;
    CarryOver carry = CarryOver::CreatedMode;
    // The new file keeps the old one's owner (a run with raised rights must
    // not leave the user a file they can no longer write).
    bool keepOwner = false;
    // Where the new file cannot be made, or cannot take over what it must.
    SaveMethod fallback = SaveMethod::Refuse;
    // Where the disk has no room for the new file's bytes: a file that may be
    // written in place and already holds a whole record takes them where the
    // old ones stand, which needs no more room.
    SaveMethod whenFull = SaveMethod::Refuse;
};

// A new file takes the old one's place, so that a save cut short never
// destroys the previous prices. In a folder whose entries can never be
// removed a temporary file would stay, and a rename over the old file fail:
// the file is written in place there, or made under its own name. A file
// whose group or access list the new one cannot take keeps them by being
// written in place, as where the folder takes no new file; the super-user's
// leftover, replaced only by a new file of the user's own, is never written
// in place.
SavePlan PlanSave(const SaveFacts& facts);

// A new values file gets what the umask allows, and always read and write
// for its owner: a umask of 0222 or 0277 must not make a file the program
// itself then treats as read-only.
std::uint32_t CreatedFileMode(std::uint32_t umask);

// Folders made for the data folder are the user's alone (the XDG rules'
// 0700), whatever the umask.
inline constexpr std::uint32_t kCreatedFolderMode = 0700;

// --- A write in place cut short ------------------------------------------

// A write in place that stops short (a full disk, a file-size limit) must not
// leave new bytes before old ones: the old bytes go back where the new ones
// went, which they always fit, and a file the write made longer goes back to
// its old length. The save has failed either way; this undoes what it can.
struct ShortWriteFacts {
    std::uint64_t written = 0;  // bytes of the new record that went in
    std::uint64_t oldRead = 0;  // bytes of the old file read from its start before the write
    std::uint64_t oldSize = 0;  // the file's length before the write
};
struct ShortWriteUndo {
    std::uint64_t restoreBytes = 0;            // old bytes to write back from the start
    std::optional<std::uint64_t> cutBackTo{};  // the length to cut the file back to, where it grew
};
ShortWriteUndo UndoShortWrite(const ShortWriteFacts& facts);

// --- Leftovers of cut-short saves ----------------------------------------

// A temporary file of an earlier save that never finished. Where the file
// system takes no unnamed temporary file, a save writes to
// "<name>.saving-XXXXXX" first, a name no one gives a file of their own; such
// a file is cleared only when it is certainly a leftover: the name's pattern,
// a regular file of the user's with no other name, at most a record long, and
// older than any save still running could be.
struct LeftoverFacts {
    bool regularFile = false;
    bool usersOwn = false;
    std::uint64_t links = 0;
    std::uint64_t size = 0;
    std::int64_t ageSeconds = 0;  // against this save's own new file, on the same clock
};
inline constexpr std::int64_t kLeftoverAgeSeconds = 600;
inline constexpr std::string_view kTemporaryInfix = ".saving-";
inline constexpr std::size_t kTemporarySuffixLength = 6;
bool IsTemporaryName(std::string_view name, std::string_view target);
bool IsLeftover(std::string_view name, std::string_view target, const LeftoverFacts& facts);

}  // namespace vantrel
