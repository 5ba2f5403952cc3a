#pragma once

// Waiting for what a started program does, with a deadline, rather than for
// a fixed time (Linux: /proc and pidfd).

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Whether the process's main thread waits in poll or ppoll, where an idle
// event loop waits: it has dealt with every event that reached it. Where the
// call cannot be read (another user's process without the right to trace
// it), a main thread asleep counts.
inline bool WaitsInPoll(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream call(folder + "/syscall");
    long number = -1;
    if (call >> number) {
#ifdef SYS_poll
        if (number == SYS_poll)
            return true;
#endif
        return number == SYS_ppoll;
    }
    std::ifstream stat(folder + "/stat");
    const std::string line(std::istreambuf_iterator<char>(stat), {});
    const std::size_t state = line.rfind(')');
    return state != std::string::npos && line.compare(state + 1, 2, " S") == 0;
}

// Waits until the process's event loop is idle (twice in a row, so that a
// loop passing through poll between two events does not count); false
// when the deadline passes first.
inline bool WaitUntilIdle(pid_t pid, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    int seen = 0;
    while (std::chrono::steady_clock::now() < end) {
        seen = WaitsInPoll(pid) ? seen + 1 : 0;
        if (seen == 2)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits for the child to end and reaps it, its status in `status`; false
// when the deadline passes first, the child left running.
inline bool WaitForEnd(pid_t child, int& status, std::chrono::milliseconds deadline)
{
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    if (handle < 0) {  // a kernel older than 5.3
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (waitpid(child, &status, WNOHANG) != child) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    pollfd ended{handle, POLLIN, 0};
    const int ready = poll(&ended, 1, int(deadline.count()));
    close(handle);
    return ready == 1 && waitpid(child, &status, 0) == child;
}

}  // namespace testing_support
