/*
 * Turns stat results into the owner, mode and group facts that the trust rules take, reading the
 * group and password databases through their reentrant calls. FolderOwnership asks for the group
 * only where GroupMattersFor says the mode makes it count, and GroupMembers gathers that group's
 * accounts from its member list and from every account's primary group.
 */
#include "platform/posix/Accounts.h"

#include <algorithm>
#include <cerrno>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace vantrel {

namespace {

// sysconf gives -1 where the limit is indeterminate; the max turns that, or any smaller hint, into
// 16384 bytes.
std::vector<char> EntryBuffer(int which)
{
    return std::vector<char>(std::size_t(std::max(::sysconf(which), 16384L)));
}

}  // namespace

std::uint32_t RunningUser()
{
    return std::uint32_t(::geteuid());
}

EntryOwnership Ownership(const struct stat& status)
{
    return {std::uint32_t(status.st_uid), std::uint32_t(status.st_mode)};
}

EntryOwnership FolderOwnership(const struct stat& status)
{
    EntryOwnership ownership = Ownership(status);
    if (GroupMattersFor(std::uint32_t(status.st_mode)))
        ownership.groupIsOwnersAlone = GroupIsOwnersAlone(std::uint32_t(status.st_uid), GroupMembers(status.st_gid));
    return ownership;
}

std::vector<std::uint32_t> GroupMembers(gid_t id)
{
    std::vector<char> buffer = EntryBuffer(_SC_GETGR_R_SIZE_MAX);
    struct group entry {
    }, *group = nullptr;
    int error = 0;
    // ERANGE means the entry did not fit, so the buffer doubles until it does.
    while ((error = ::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &group)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !group)
        return {kUnknownAccount};
    std::vector<std::uint32_t> members;
    std::vector<char> accountBuffer = EntryBuffer(_SC_GETPW_R_SIZE_MAX);
    for (char** name = group->gr_mem; name && *name; ++name) {
        struct passwd account {
        }, *found = nullptr;
        members.push_back(::getpwnam_r(*name, &account, accountBuffer.data(), accountBuffer.size(), &found) == 0
                                  && found
                              ? std::uint32_t(found->pw_uid)
                              : kUnknownAccount);
    }
    ::setpwent();
    // An account both listed and having this as its primary group appears twice.
    while (const passwd* account = ::getpwent()) {
        if (account->pw_gid == id)
            members.push_back(std::uint32_t(account->pw_uid));
    }
    ::endpwent();
    return members;
}

}  // namespace vantrel
