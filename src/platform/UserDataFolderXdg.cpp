// The user's data folder by the XDG rules, from the environment's bytes and
// the password database (Linux and the BSDs).

#include "platform/ValuesStore.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ValuesLocation.h"

namespace vantrel {

std::filesystem::path UserDataFolderPath()
{
    // The environment's bytes as they are, as for the program's own path.
    HomeFacts facts;
    if (const char* home = std::getenv("HOME"))
        facts.home = home;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"))
        facts.dataHome = dataHome;
    struct stat status {};
    facts.homeIsUsersOwn = facts.home && ::stat(facts.home->c_str(), &status) == 0 && S_ISDIR(status.st_mode)
                           && status.st_uid == ::geteuid();
    std::vector<char> buffer(std::size_t(std::max(::sysconf(_SC_GETPW_R_SIZE_MAX), 16384L)));
    struct passwd account {}, *found = nullptr;
    if (::getpwuid_r(::geteuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        facts.accountHome = found->pw_dir;
    return std::filesystem::path(UserDataFolder(facts, kDataFolderName));
}

}  // namespace vantrel
