#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/StandardStreams.h"

namespace {

// A reader that has gone must not end the program, yet a program it starts
// must be ended by one as usual: an ignored SIGPIPE would outlive exec.
TEST(StandardStreams, ABrokenPipeEndsNeitherTheProgramNorSparesWhatItStarts)
{
#ifdef VANTREL_PORTABLE_PLATFORM
    GTEST_SKIP() << "the portable platform leaves the standard streams alone";
#endif
    struct sigaction previous{};
    ::sigaction(SIGPIPE, nullptr, &previous);
    vantrel::OpenMissingStandardStreams();

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
    ::sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace
