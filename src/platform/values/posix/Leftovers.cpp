/*
 * Removes temporary files that cut-short saves left beside the values file. It lists the place's
 * folder and checks each name IsTemporaryName matches, without following links. IsLeftover then
 * judges it from its type, owner, links, size and age relative to the saved file, and the names it
 * accepts are unlinked.
 */
#include "platform/values/posix/Leftovers.h"

#include <cstdint>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ValuesSaving.h"
#include "platform/values/posix/Accounts.h"

namespace vantrel {

void ClearLeftovers(const Place& place)
{
    struct stat saved{};
    // Without the saved file there is no time to judge ages against, so nothing is removed.
    if (::fstatat(place.folder.get(), place.name.c_str(), &saved, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const int listing = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        // fdopendir owns the descriptor only on success; on failure it is closed here.
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        struct stat status{};
        // An entry removed meanwhile fails fstatat and is skipped.
        if (!IsTemporaryName(name, place.name)
            || ::fstatat(place.folder.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const LeftoverFacts facts{.regularFile = S_ISREG(status.st_mode),
                                  .usersOwn = status.st_uid == RunningUser(),
                                  .links = std::uint64_t(status.st_nlink),
                                  .size = std::uint64_t(status.st_size),
                                  .ageSeconds = std::int64_t(saved.st_mtime - status.st_mtime)};
        if (IsLeftover(name, place.name, facts))
            ::unlinkat(place.folder.get(), entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace vantrel
