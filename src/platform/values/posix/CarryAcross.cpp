#include "platform/values/posix/CarryAcross.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include "platform/values/posix/AtomicFile.h"
#include "platform/values/posix/Descriptor.h"

namespace vantrel {

namespace {

#ifdef __linux__
constexpr const char* kAccessList = "system.posix_acl_access";
#endif

#ifdef __linux__
// The old file's extended attributes of the user's namespace (a desktop's
// tags, where a download came from); false where one cannot be set.
bool CopyUserAttributes(int from, int to)
{
    std::vector<char> names(4096);
    ssize_t size = 0;
    while ((size = ::flistxattr(from, names.data(), names.size())) < 0 && errno == ERANGE)
        names.resize(names.size() * 2);
    if (size < 0)
        return errno == ENOTSUP;
    for (std::size_t at = 0; at < std::size_t(size); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (std::string_view(name).substr(0, 5) != "user.")
            continue;
        std::vector<char> value(4096);
        ssize_t length = 0;
        while ((length = ::fgetxattr(from, name, value.data(), value.size())) < 0 && errno == ERANGE)
            value.resize(value.size() * 2);
        if (length < 0 || ::fsetxattr(to, name, value.data(), std::size_t(length), 0) != 0)
            return false;
    }
    return true;
}
#endif

// The old file's group, mode, access control list and user attributes, and
// its owner where the plan keeps it.
bool TakeOverSharing(int newFile, const Place& place, const struct stat& old, bool keepOwner)
{
    // A failed change of owner counts too: the user's file must not become
    // one of root's (a root-squashed share, an unmapped user).
    bool kept = ::fchown(newFile, keepOwner ? old.st_uid : uid_t(-1), old.st_gid) == 0;
#ifdef __linux__
    // The list may hold more than the mode can say (a colleague given read
    // access); a new file may also have inherited one from the folder.
    std::vector<char> list(4096);
    ssize_t size = -1;
    int listError = 0;
    if (const Descriptor oldFile = OpenForReading(place, old); oldFile.valid()) {
        size = ::fgetxattr(oldFile.get(), kAccessList, list.data(), list.size());
        listError = size < 0 ? errno : 0;
        if (!CopyUserAttributes(oldFile.get(), newFile))
            kept = false;
    } else {
        kept = false;
    }
    (void)::fremovexattr(newFile, kAccessList);
    (void)::fchmod(newFile, old.st_mode & 07777);
    if (size > 0 && ::fsetxattr(newFile, kAccessList, list.data(), std::size_t(size), 0) != 0)
        kept = false;
    else if (size < 0 && listError != ENODATA && listError != ENOTSUP)
        kept = false;
#else
    (void)place;
    (void)::fchmod(newFile, old.st_mode & 07777);
#endif
    return kept;
}

}  // namespace

bool CarryAcross(int newFile, const Place& place, const struct stat& old, const SavePlan& plan)
{
    switch (plan.carry) {
    case CarryOver::CreatedMode: (void)::fchmod(newFile, CreatedFileMode(std::uint32_t(CurrentUmask()))); break;
    case CarryOver::ModeOnly: (void)::fchmod(newFile, old.st_mode & 07777); break;
    case CarryOver::Sharing: return TakeOverSharing(newFile, place, old, plan.keepOwner);
    case CarryOver::DefaultAccessList: break;
    }
    return true;
}

}  // namespace vantrel
