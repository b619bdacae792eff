// The ending signals on the host. The handlers of hang-up, termination and
// interrupt only note the first signal that arrived and write a byte to a
// self-pipe, whose read end wakes a key wait; the run looks at the note at its
// safe points. A closed pipe on standard output is no signal but a failed
// write, so SIGPIPE is ignored.

#include "platform/host_services.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// What the handlers may touch: the first signal's number and the pipe's write end.
volatile std::sig_atomic_t firstSignal = 0;
volatile std::sig_atomic_t wakeWriteEnd = -1;

constexpr int endingSignals[] = {SIGHUP, SIGTERM, SIGINT};

extern "C" void noteEndingSignal(int signal) {
    int savedErrno = errno;
    if (firstSignal == 0) firstSignal = signal;
    int descriptor = wakeWriteEnd;
    if (descriptor >= 0) {
        const char wake = 1;
        // A full pipe already wakes the reader; nothing more to do then.
        [[maybe_unused]] ssize_t written = ::write(descriptor, &wake, 1);
    }
    errno = savedErrno;
}

class HostSignals : public Signals {
public:
    HostSignals() {
        if (::pipe(pipe_) == 0) {
            for (int descriptor : pipe_) {
                fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
                fcntl(descriptor, F_SETFD, FD_CLOEXEC);
            }
        } else {
            pipe_[0] = pipe_[1] = -1;
        }
        firstSignal = 0;
        wakeWriteEnd = pipe_[1];
        struct sigaction note {};
        note.sa_handler = noteEndingSignal;
        sigemptyset(&note.sa_mask);
        note.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) sigaction(endingSignals[i], &note, &previous_[i]);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previousPipe_);
    }

    ~HostSignals() override {
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) sigaction(endingSignals[i], &previous_[i], nullptr);
        sigaction(SIGPIPE, &previousPipe_, nullptr);
        wakeWriteEnd = -1;
        if (pipe_[0] >= 0) {
            ::close(pipe_[0]);
            ::close(pipe_[1]);
        }
    }

    HostSignals(const HostSignals&) = delete;
    HostSignals& operator=(const HostSignals&) = delete;

    int pending() override { return firstSignal; }
    int wakeDescriptor() override { return pipe_[0]; }

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previous_[std::size(endingSignals)]{};
    struct sigaction previousPipe_ {};
};

}  // namespace

std::unique_ptr<Signals> makeHostSignals() { return std::make_unique<HostSignals>(); }

}  // namespace platform
