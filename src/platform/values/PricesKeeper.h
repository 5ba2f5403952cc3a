#pragma once

// What the main window keeps its prices with: the values file that the main
// routine chose at start (platform/values/ValuesStore.h), held for the whole run.
// The window sees no path: it loads, saves and is told what was lost. A
// failure of the file system never stops the program: the window goes on as
// if the file had held or taken nothing, and is told why the prices could
// not be kept (ValuesLoss).

#include <memory>
#include <string>

#include "core/Ladder.h"
#include "core/ValuesLoss.h"

namespace vantrel {

struct HeldValuesFile;

class PricesKeeper {
public:
    explicit PricesKeeper(std::shared_ptr<const HeldValuesFile> file);

    // Why the prices of this run cannot be kept, found at start; problem None
    // where they can (or ReadOnly: a file left read-only on purpose).
    const ValuesLoss& lossAtStart() const;

    // What else the user is told at start: where a folder another account
    // had left in the place of the user's data folder was moved aside, and
    // whether its prices were loaded. Empty where nothing was moved.
    const std::string& noticeAtStart() const;

    // Whether a values file is there to load: a regular file, through the
    // symbolic links the user may follow (MayFollowLink); a folder, a device,
    // a pipe, a link loop or another user's link of that name is not.
    bool hasFile() const;

    // Reads at most the first 80 bytes of the file into `prices`; bytes that
    // a short file lacks leave zeros. A file this user may not both read and
    // write, or one without any read or any write permission (which holds for
    // the super-user too), is not read, nor is anything but a regular file.
    // Never creates the file. Returns whether anything was read.
    bool load(Prices& prices) const;

    // Replaces the file by the 80 bytes of `prices` without ever destroying
    // the previous contents: the bytes go to a new file in the same folder
    // that takes the old one's place only once all of them are on the disk
    // (on Linux a file without a name until then, so that a save cut short
    // leaves nothing). A new file gets CreatedFileMode. What the load would
    // not read, and anything but a regular file (a folder, device, pipe, or a
    // link that leads to no file), is left untouched. Where the folder takes
    // no temporary file, an existing file is overwritten in place (also in a
    // folder whose entries can only be added); a write that stops short there
    // puts the old bytes back. A symbolic link the user may follow keeps
    // pointing at its target, which gets the bytes; another user's link is
    // left alone. The file keeps its permissions, its access control list and
    // its group (written in place where the new file could not take them),
    // and its owner when the super-user saves. The save goes into the folder
    // held since start, wherever it was moved meanwhile. Returns why the
    // prices were not saved; problem None when they were.
    ValuesLoss save(const Prices& prices) const;

private:
    std::shared_ptr<const HeldValuesFile> file_;
};

}  // namespace vantrel
