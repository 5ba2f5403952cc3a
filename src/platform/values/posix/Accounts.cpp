#include "platform/values/posix/Accounts.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/values/posix/KernelFeatures.h"

namespace vantrel {

namespace {

std::vector<char> EntryBuffer(int which)
{
    return std::vector<char>(std::size_t(std::max(::sysconf(which), 16384L)));
}

// Looks an entry up with one of the reentrant account functions, growing
// the buffer as it asks; the entry, or nullptr where there is none or the
// database cannot be read.
template <typename Entry, typename Key, typename Lookup>
Entry* LookUp(Lookup lookup, Key key, Entry& entry, std::vector<char>& buffer)
{
    Entry* found = nullptr;
    int error = 0;
    while ((error = lookup(key, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return error == 0 ? found : nullptr;
}

// Whether the group is the owner's private group, and its name for telling
// the user; the databases are asked once a run for each owner and group.
const std::pair<bool, std::string>& PrivateGroup(uid_t owner, gid_t id)
{
    static std::map<std::pair<uid_t, gid_t>, std::pair<bool, std::string>> known;
    const auto key = std::make_pair(owner, id);
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    const GroupFacts facts = GroupFactsOf(owner, id);
    return known[key] = {IsOwnersPrivateGroup(facts, std::uint32_t(owner)),
                         facts.known ? facts.name : std::to_string(id)};
}

// Whether every source of groups the name service asks can be enumerated:
// the files and systemd's own do; a directory's client (sss, winbind, ldap)
// may list none of its groups. Without the configuration the C library asks
// the files alone.
bool EverySourceOfGroupsLists()
{
    constexpr const char* kConfiguration = "/etc/nsswitch.conf";
    std::ifstream configuration(kConfiguration);
    if (!configuration)
        return ::access(kConfiguration, F_OK) != 0 && errno == ENOENT;
    std::string line;
    while (std::getline(configuration, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        const std::string database = line.substr(0, colon);
        if (colon == std::string::npos || database.find_first_not_of(" \t") == std::string::npos
            || database.substr(database.find_first_not_of(" \t")) != "group")
            continue;
        std::istringstream sources(line.substr(colon + 1));
        std::string source;
        bool inAction = false;
        while (sources >> source) {
            // "[NOTFOUND=return]" and the like are actions, not sources.
            if (source.front() == '[')
                inAction = true;
            if (!inAction && source != "files" && source != "systemd" && source != "compat" && source != "db")
                return false;
            if (source.back() == ']')
                inAction = false;
        }
        return true;
    }
    return true;
}

// The folder's access control list, its named groups with write rights
// judged as the owner's private group or not.
std::optional<AccessList> JudgedAccessListOf(int fd, uid_t owner, bool& unreadable)
{
    std::optional<AccessList> list = AccessListOf(fd, unreadable);
    if (list) {
        for (AccessEntry& entry : list->named) {
            if (entry.isGroup && (entry.rights & 02) != 0)
                entry.groupIsOwnersPrivate = PrivateGroup(owner, gid_t(entry.id)).first;
        }
    }
    return list;
}

}  // namespace

std::uint32_t RunningUser()
{
    return std::uint32_t(::geteuid());
}

EntryOwnership Ownership(const struct stat& status)
{
    return {.owner = std::uint32_t(status.st_uid), .mode = std::uint32_t(status.st_mode)};
}

EntryOwnership FolderOwnership(int fd, const struct stat& status)
{
    EntryOwnership ownership = Ownership(status);
    ownership.accessList = JudgedAccessListOf(fd, status.st_uid, ownership.accessListUnreadable);
    if (GroupMattersFor(std::uint32_t(status.st_mode)))
        std::tie(ownership.groupIsOwnersAlone, ownership.groupName) = PrivateGroup(status.st_uid, status.st_gid);
    return ownership;
}

std::string AccountName(uid_t account)
{
    std::vector<char> buffer = EntryBuffer(_SC_GETPW_R_SIZE_MAX);
    struct passwd entry{};
    const struct passwd* found = LookUp(::getpwuid_r, account, entry, buffer);
    return found && found->pw_name && *found->pw_name ? std::string(found->pw_name) : std::string();
}

GroupFacts GroupFactsOf(uid_t owner, gid_t id)
{
    GroupFacts facts;
    facts.id = std::uint32_t(id);
    std::vector<char> groupBuffer = EntryBuffer(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> accountBuffer = EntryBuffer(_SC_GETPW_R_SIZE_MAX);
    struct group groupEntry{};
    struct passwd account{};
    const struct group* group = LookUp(::getgrgid_r, id, groupEntry, groupBuffer);
    const struct passwd* owners = LookUp(::getpwuid_r, owner, account, accountBuffer);
    if (!group || !owners)
        return facts;
    facts.known = true;
    facts.name = group->gr_name;
    facts.ownerPrimaryGroup = std::uint32_t(owners->pw_gid);
    facts.ownerName = owners->pw_name;
    for (char** name = group->gr_mem; name && *name; ++name) {
        const struct passwd* member = LookUp(::getpwnam_r, *name, account, accountBuffer);
        facts.listed.push_back(member ? std::uint32_t(member->pw_uid) : kUnknownAccount);
    }
    ::setpwent();
    while (const passwd* other = ::getpwent()) {
        if (other->pw_gid == id)
            facts.primaryOf.push_back(std::uint32_t(other->pw_uid));
    }
    ::endpwent();
    // getgrgid gives the first entry of the number alone; a second (groupadd
    // -o) shares the rights with its own members.
    ::setgrent();
    while (const struct group* other = ::getgrent()) {
        if (other->gr_gid == id)
            facts.entriesWithItsNumber.emplace_back(other->gr_name);
    }
    ::endgrent();
    facts.everySourceListed = EverySourceOfGroupsLists();
    return facts;
}

}  // namespace vantrel
