// The user's data folder by the XDG rules, from the environment's bytes and
// the password database (Linux and the BSDs).

#include "platform/values/StoreContract.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ValuesPlace.h"

namespace vantrel {

namespace {

// Whether the folder, or the nearest folder above it that exists, belongs to
// another user than this one and the super-user.
bool IsAnothersFolder(std::filesystem::path folder)
{
    struct stat status{};
    while (::stat(folder.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return true;
        if (!folder.has_relative_path())
            return false;
        folder = folder.parent_path();
    }
    return status.st_uid != ::geteuid() && status.st_uid != 0;
}

}  // namespace

std::filesystem::path UserDataFolderPath()
{
    // The environment's bytes as they are, as for the program's own path.
    HomeFacts facts;
    if (const char* home = std::getenv("HOME"))
        facts.home = home;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"))
        facts.dataHome = dataHome;
    facts.dataHomeIsAnothers = facts.dataHome && facts.dataHome->starts_with('/') && IsAnothersFolder(*facts.dataHome);
    facts.superUser = ::geteuid() == 0;
    struct stat status{};
    facts.homeIsUsersOwn = facts.home && ::stat(facts.home->c_str(), &status) == 0 && S_ISDIR(status.st_mode)
                           && status.st_uid == ::geteuid();
    std::vector<char> buffer(std::size_t(std::max(::sysconf(_SC_GETPW_R_SIZE_MAX), 16384L)));
    struct passwd account{}, *found = nullptr;
    if (::getpwuid_r(::geteuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        facts.accountHome = found->pw_dir;
    return std::filesystem::path(UserDataFolder(facts, kDataFolderName));
}

}  // namespace vantrel
