/*
 * Loops pread and pwrite at offsets counted from zero until the whole buffer is done, retrying
 * only on EINTR.
 */
#include "platform/values/posix/FileBytes.h"

#include <cerrno>

#include <unistd.h>

namespace vantrel {

ssize_t ReadFromStart(int fd, unsigned char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd, data + done, size - done, off_t(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        // Zero bytes means the end of the file, so the count can come back short of size.
        if (count == 0)
            break;
        done += std::size_t(count);
    }
    return ssize_t(done);
}

std::size_t WriteFromStart(int fd, const unsigned char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pwrite(fd, data + done, size - done, off_t(done));
        if (count < 0 && errno == EINTR)
            continue;
        // A failed write or a write of nothing stops the loop.
        if (count <= 0)
            break;
        done += std::size_t(count);
    }
    return done;
}

}  // namespace vantrel
