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

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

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

#ifdef __linux__
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";

// The largest value the kernel keeps in an extended attribute.
constexpr std::size_t kLargestAttribute = 65536;

// Reads an attribute of the entry open at `fd`: directly, through /proc for a
// descriptor opened only to be passed through (O_PATH), and where /proc is
// missing through a descriptor of the folder opened for reading.
ssize_t AttributeAt(int fd, const char* name, std::vector<char>& value)
{
    ssize_t size = ::fgetxattr(fd, name, value.data(), value.size());
    if (size >= 0 || errno != EBADF)
        return size;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    size = ::getxattr(self.c_str(), name, value.data(), value.size());
    if (size >= 0 || errno == ERANGE || errno == ENODATA || errno == ENOTSUP)
        return size;
    const int readable = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) {
        errno = EBADF;
        return -1;
    }
    size = ::fgetxattr(readable, name, value.data(), value.size());
    const int error = errno;
    ::close(readable);
    errno = error;
    return size;
}

// The entry's access list beyond its mode, in the kernel's format: a
// version, then entries of a tag, rights and an id, little-endian. Where
// there is none, or the file system has none, the mode judges; a list that
// cannot be read is `unreadable`, since it may let anyone in.
std::optional<AccessList> AccessListOf(int fd, uid_t owner, bool& unreadable)
{
    unreadable = false;
    if (fd < 0)
        return std::nullopt;
    std::vector<char> bytes(4096);
    const ssize_t size = EntryAttribute(fd, kAccessList, bytes);
    if (size < 0) {
        unreadable = errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP;
        return std::nullopt;
    }
    if (size < 4) {
        unreadable = size != 0;
        return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t width) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return value;
    };
    enum : std::uint32_t { kUser = 0x02, kGroupObject = 0x04, kGroup = 0x08, kMask = 0x10 };
    AccessList list;
    list.mask = 07;  // a list without a mask limits nobody
    for (std::size_t at = 4; at + 8 <= std::size_t(size); at += 8) {
        const std::uint32_t tag = number(at, 2), rights = number(at + 2, 2) & 07, id = number(at + 4, 4);
        if (tag == kGroupObject)
            list.owningGroupRights = rights;
        else if (tag == kMask)
            list.mask = rights;
        else if (tag == kUser || tag == kGroup)
            list.named.push_back({tag == kGroup, id, rights, false});
    }
    for (AccessEntry& entry : list.named) {
        if (entry.isGroup && (entry.rights & 02) != 0)
            entry.groupIsOwnersPrivate = PrivateGroup(owner, gid_t(entry.id)).first;
    }
    return list;
}
#else
std::optional<AccessList> AccessListOf(int, uid_t, bool& unreadable)
{
    unreadable = false;
    return std::nullopt;
}
#endif

}  // namespace

std::uint32_t RunningUser()
{
    return std::uint32_t(::geteuid());
}

EntryOwnership Ownership(const struct stat& status)
{
    return {std::uint32_t(status.st_uid), std::uint32_t(status.st_mode)};
}

EntryOwnership FolderOwnership(int fd, const struct stat& status)
{
    EntryOwnership ownership = Ownership(status);
    ownership.accessList = AccessListOf(fd, status.st_uid, ownership.accessListUnreadable);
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

#ifdef __linux__
ssize_t EntryAttribute(int fd, const char* name, std::vector<char>& value)
{
    if (value.empty())
        value.resize(4096);
    for (;;) {
        const ssize_t size = AttributeAt(fd, name, value);
        if (size >= 0 || errno != ERANGE || value.size() >= kLargestAttribute)
            return size;
        value.resize(std::min(value.size() * 2, kLargestAttribute));
    }
}

bool HasDefaultAccessList(int folder)
{
    std::vector<char> list(4096);
    return EntryAttribute(folder, kDefaultAccessList, list) > 0;
}
#else
ssize_t EntryAttribute(int, const char*, std::vector<char>&)
{
    errno = ENOTSUP;
    return -1;
}

bool HasDefaultAccessList(int)
{
    return false;
}
#endif

}  // namespace vantrel
