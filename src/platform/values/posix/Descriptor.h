#pragma once

// A file descriptor of the POSIX values store, closed when it goes out of
// scope, and the system's words for an error.

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

#include "core/ValuesLoss.h"

namespace vantrel {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Some file systems report a failed write only here.
    bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

inline std::string SystemWords(int error)
{
    return std::strerror(error);
}

// The kind of an error number that the advice depends on.
inline SystemCause CauseOf(int error)
{
    switch (error) {
    case EROFS: return SystemCause::ReadOnlyPlace;
    case EACCES:
    case EPERM: return SystemCause::NoPermission;
    case ENOSPC:
    case EDQUOT: return SystemCause::NoRoom;
    // A stick pulled out, a share that dropped or went stale: it may come back.
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT: return SystemCause::PlaceAway;
    default: return SystemCause::Other;
    }
}

// A loss that the system's error number explains.
inline ValuesLoss SystemLoss(ValuesProblem problem, const std::string& path, int error)
{
    if (error == 0)
        return {.problem = problem, .path = path};
    return {
        .problem = problem, .path = path, .detail = SystemWords(error), .errorNumber = error, .cause = CauseOf(error)};
}

}  // namespace vantrel
