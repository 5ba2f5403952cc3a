// Linux's additions to POSIX that the store uses: unnamed new files, the
// append-only attribute, access control lists and user attributes in
// extended attributes, and what /proc tells of the process.

#include "platform/values/posix/KernelFeatures.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vantrel {

namespace {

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

// An extended attribute of the entry open at `fd`, into `value`, which grows
// to take it; its size, or -1 with errno.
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

// The old file's extended attributes of the user's namespace; false where
// one cannot be set.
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

}  // namespace

int PassThroughFolderFlags()
{
    return O_PATH | O_DIRECTORY | O_CLOEXEC;
}

Descriptor OpenUnnamedFile(int folder, mode_t mode)
{
    return Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
}

bool NameUnnamedFile(int file, int folder, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc (a chroot) only a privileged process may do this.
    return errno != EEXIST && ::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool FolderIsAppendOnly(int folder)
{
    const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return readable.valid() && ::ioctl(readable.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
}

// The list beyond the mode, in the kernel's format: a version, then entries
// of a tag, rights and an id, little-endian.
std::optional<AccessList> AccessListOf(int fd, bool& unreadable)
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
            list.named.push_back({.isGroup = tag == kGroup, .id = id, .rights = rights});
    }
    return list;
}

bool HasDefaultAccessList(int folder)
{
    std::vector<char> list(4096);
    return EntryAttribute(folder, kDefaultAccessList, list) > 0;
}

bool CarryModeAndAttributes(int newFile, const Descriptor& oldFile, const struct stat& old)
{
    // The list may hold more than the mode can say (a colleague given read
    // access); a new file may also have inherited one from the folder.
    bool kept = true;
    std::vector<char> list(4096);
    ssize_t size = -1;
    int listError = 0;
    if (oldFile.valid()) {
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
    return kept;
}

std::optional<std::filesystem::path> ExecutableFromKernel()
{
    // The link's bytes as they are: decoding them as text would lose a
    // folder name that is no valid text.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0 || std::size_t(length) >= target.size())
        return std::nullopt;
    target.resize(std::size_t(length));
    return std::filesystem::path(target);
}

std::optional<mode_t> UmaskFromKernel()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:"))
            continue;
        char* end = nullptr;
        const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
        if (end == line.c_str() + 6 || mask > 0777)
            return std::nullopt;
        return mode_t(mask);
    }
    return std::nullopt;
}

}  // namespace vantrel
