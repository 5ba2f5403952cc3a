#include "platform/values/posix/Accounts.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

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

#ifdef __linux__
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";

// The entry's access list beyond its mode, in the kernel's format: a
// version, then entries of a tag, rights and an id, little-endian. A list
// that cannot be read leaves the mode to judge by.
std::optional<AccessList> AccessListOf(int fd, uid_t owner)
{
    std::vector<char> bytes(4096);
    const ssize_t size = fd < 0 ? -1 : EntryAttribute(fd, kAccessList, bytes);
    if (size < 4)
        return std::nullopt;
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
std::optional<AccessList> AccessListOf(int, uid_t)
{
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
    ownership.accessList = AccessListOf(fd, status.st_uid);
    if (GroupMattersFor(std::uint32_t(status.st_mode)))
        std::tie(ownership.groupIsOwnersAlone, ownership.groupName) = PrivateGroup(status.st_uid, status.st_gid);
    return ownership;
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
    return facts;
}

#ifdef __linux__
ssize_t EntryAttribute(int fd, const char* name, std::vector<char>& value)
{
    ssize_t size = ::fgetxattr(fd, name, value.data(), value.size());
    if (size < 0 && errno == EBADF) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        size = ::getxattr(self.c_str(), name, value.data(), value.size());
    }
    return size;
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
