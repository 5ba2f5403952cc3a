#pragma once

// The trusted way to the values file on POSIX systems: every path is opened
// one folder at a time through descriptors, a symbolic link followed only
// where the user may follow it (MayFollowLink), and in the user's data
// folder only through folders that are safe to pass (MayPassThrough) to a
// folder that is the user's alone (IsPrivateFolder).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "core/ValuesLoss.h"
#include "platform/values/posix/Descriptor.h"

namespace vantrel {

// What a save or a load works on: a name in an open folder.
struct Place {
    Descriptor folder;
    std::string name;
};

// A folder of another account's moved aside from the data folder's place
// (MayTakeBack): where it was and went, whose it is, and the folder itself.
struct MovedAside {
    std::string path;
    std::string asidePath;
    std::uint32_t owner = 0;
    Descriptor folder;
};

// The folder of the values file `file`. In the user's data folder
// (`inUserDataFolder`) the folders on the way must be safe to pass and the
// data folder the user's alone; with `create`, missing folders there are made
// (for this user alone, and only inside folders of the user's own), and a
// folder another account made in the data folder's place goes aside
// (MayTakeBack) and is told in `moved`. The executable's folder is the
// running program's own, as the system gives it. Sets `loss`, where given,
// to why it cannot be used.
std::optional<Place> OpenPlace(const std::filesystem::path& file, bool inUserDataFolder, bool create,
                               ValuesLoss* loss = nullptr, std::optional<MovedAside>* moved = nullptr);

enum class Found { Missing, File, ForeignLink, Other };

// Follows symbolic links at the place as the user may (MayFollowLink) to
// what they lead to; `place` then names that. A link that leads nowhere, or
// in a loop, is no values file.
Found Resolve(Place& place, struct stat& status);

// Opens the file found at the place for reading, never a link put there
// meanwhile, never waiting on a pipe or device.
Descriptor OpenForReading(const Place& place, const struct stat& found);

}  // namespace vantrel
