// The process's signals on POSIX systems.

#include "platform/ProcessSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace vantrel {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, so a plain int set before any handler exists.
volatile sig_atomic_t writeEnd = -1;

extern "C" void OnEndSignal(int signal)
{
    const int saved = errno;
    const char number = char(signal);
    (void)!::write(writeEnd, &number, 1);
    errno = saved;
}

bool MakePipe(int ends[2])
{
    if (::pipe(ends) != 0)
        return false;
    for (int i = 0; i < 2; ++i)
        (void)::fcntl(ends[i], F_SETFD, FD_CLOEXEC);
    // A full pipe already holds a request; the handler must never block.
    (void)::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    (void)::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    return true;
}

void SetDisposition(int signal, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

bool IgnoredAtStart(int signal)
{
    struct sigaction current{};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

ProcessSignals::ProcessSignals(QObject* parent) : QObject(parent)
{
    SetDisposition(SIGXFSZ, SIG_IGN);

    int ends[2];
    if (!MakePipe(ends))
        return;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        drain();
        Q_EMIT endRequested();
    });
    for (const int signal : kEndSignals) {
        // A program started to outlive its terminal (nohup, a background
        // job) keeps ignoring the terminal's signals.
        if (signal != SIGTERM && IgnoredAtStart(signal))
            continue;
        SetDisposition(signal, OnEndSignal);
    }
}

ProcessSignals::~ProcessSignals()
{
    if (readEnd_ < 0)
        return;
    // The program is ending already: a later request to end (the rest of a
    // burst from a logout, a second Ctrl+C) is ignored until the process
    // exits instead of killing it half way through. Ignored before the pipe
    // goes, so that a late signal never writes into a descriptor that the
    // number is given to next.
    for (const int signal : kEndSignals) {
        struct sigaction current{};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnEndSignal)
            SetDisposition(signal, SIG_IGN);
    }
    ::close(writeEnd);
    writeEnd = -1;
    delete notifier_;
    ::close(readEnd_);
}

void ProcessSignals::drain()
{
    char numbers[64];
    while (::read(readEnd_, numbers, sizeof numbers) > 0) {
    }
}

}  // namespace vantrel
