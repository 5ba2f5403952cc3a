// The standard descriptors on POSIX systems.

#include "platform/StandardStreams.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

void OpenMissingStandardStreams()
{
    // A line on standard error is never worth the prices: a launcher's pipe
    // whose reader has gone must not end the program with SIGPIPE. A handler
    // that does nothing rather than SIG_IGN: an ignored signal stays ignored
    // across exec, into the programs the address opener starts.
    struct sigaction action{};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is the one just found closed.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace vantrel
