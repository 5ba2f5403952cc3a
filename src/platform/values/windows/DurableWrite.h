#pragma once

// The writes of a save on Windows. A new file that takes the old one's place
// only once all its bytes are on the disk, so that a save cut short or a full
// disk never destroys the previous prices; and the writes in place that the
// engine's plan falls back on (core/ValuesSaving.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace vantrel {

enum class WriteOutcome {
    Written,
    NoNewFile,    // no new file could be made beside the old one
    DiskFull,     // the new file's bytes found no room; the old file is as it was
    NotReplaced,  // the old file may not be replaced (its rights); it is as it was
    Busy,         // another program held the old file open for the whole wait
    Failed,
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    unsigned long error = 0;  // the system's error code
};

// Asked after a try that another program's open of the file refused (a
// scanner, a backup): whether to try once more, after waiting as it likes.
using RetryWait = std::function<bool(int attempt)>;

// Ten more tries, a tenth of a second apart: long enough for a scanner to
// let go, short enough for a session's end.
bool WaitBriefly(int attempt);

// Whether the new file takes the old one's access list and attributes (a
// file the user shares on purpose), or the folder's, as any new file does.
enum class NewFileRights { FromOldFile, FromFolder };

// "<name>.saving-XXXXXX" beside the target, given the old file's access list
// where asked, written and flushed, then moved over the target with the move
// itself written through.
WriteResult WriteThroughNewFile(const std::filesystem::path& target, std::span<const unsigned char> bytes,
                                NewFileRights rights, const RetryWait& wait = WaitBriefly);

// The old file's first bytes overwritten, and put back where the write
// stops short; the file cut to the record's length.
WriteResult OverwriteInPlace(const std::filesystem::path& target, std::span<const unsigned char> bytes);

// Removes what earlier saves cut short left beside the target (IsLeftover
// decides), measured against the target's own last write.
void ClearLeftovers(const std::filesystem::path& target);

// A first file made under its own name.
WriteResult CreateInPlace(const std::filesystem::path& target, std::span<const unsigned char> bytes);

}  // namespace vantrel
