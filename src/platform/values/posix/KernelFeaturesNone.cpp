// The POSIX store where the kernel offers nothing beyond POSIX that it uses
// (the BSDs, macOS): no unnamed files, no append-only attribute, no access
// control lists or user attributes read, nothing told through /proc.

#include "platform/values/posix/KernelFeatures.h"

#include <cerrno>

#include <fcntl.h>

namespace vantrel {

int PassThroughFolderFlags()
{
    return O_RDONLY | O_DIRECTORY | O_CLOEXEC;
}

Descriptor OpenUnnamedFile(int, mode_t)
{
    errno = ENOTSUP;
    return Descriptor();
}

bool NameUnnamedFile(int, int, const std::string&)
{
    errno = ENOTSUP;
    return false;
}

bool FolderIsAppendOnly(int)
{
    return false;
}

std::optional<AccessList> AccessListOf(int, bool& unreadable)
{
    unreadable = false;
    return std::nullopt;
}

bool HasDefaultAccessList(int)
{
    return false;
}

bool CarryModeAndAttributes(int newFile, const Descriptor&, const struct stat& old)
{
    (void)::fchmod(newFile, old.st_mode & 07777);
    return true;
}

std::optional<std::filesystem::path> ExecutableFromKernel()
{
    return std::nullopt;
}

std::optional<mode_t> UmaskFromKernel()
{
    return std::nullopt;
}

}  // namespace vantrel
