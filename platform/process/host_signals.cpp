// The signals on the host. The handlers only note what arrived and write a
// byte to a self-pipe, whose read end wakes a key wait; the run looks at the
// notes at its safe points.
// - Ending signals: every signal whose default action ends the process
//   (hang-up, termination, quit, interrupt, USR1, USR2, ALRM, VTALRM, PROF,
//   IO, PWR, XCPU, STKFLT and the real-time signals), the first one's number,
//   so that none of them tears a record or leaves the terminal raw. Their
//   handlers do not restart an interrupted call, so that an opening, a read
//   or a write that blocks (a FIFO) returns and the run can end. The signals
//   of a crash are the terminal's business (platform/terminal/terminal_rescue.h).
// - Job control (stop asked, continued) and a resize of the terminal: flags.
//   Their handlers do not restart an interrupted call either, so that a stop
//   takes effect wherever the run waits (an opening, a read or a write of a
//   FIFO): the host disk serves the note there and makes the same call again,
//   so that none turns into a failed operation (platform/disk/host_disk.h).
// - A closed pipe on standard output is no signal but a failed write, and a
//   write beyond the file-size limit is a full disk: SIGPIPE and SIGXFSZ are
//   ignored.

#include "platform/process/host_signals.h"
#include "platform/host/host_calls.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// What the handlers may touch, in one place: a handler has no other way to
// reach the run. Lock-free atomics, as a handler may only use those.
struct SignalNotes {
    std::atomic<int> firstEnding{0};
    std::atomic<bool> stopAsked{false};
    std::atomic<bool> continued{false};
    std::atomic<bool> resized{false};
    std::atomic<int> wakeWriteEnd{-1};
    // Counts the handlers run, so that a look at the notes with nothing new
    // costs no system call: every file read passes there.
    std::atomic<unsigned> wakes{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free);
SignalNotes notes;

constexpr int fixedEndingSignals[] = {
    SIGHUP,    SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGXCPU,
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
};
constexpr int jobControlSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int ignoredSignals[] = {SIGPIPE, SIGXFSZ};

void wake() {
    const int descriptor = notes.wakeWriteEnd.load();
    if (descriptor < 0) return;
    const char byte = 1;
    // A full pipe already wakes the reader; nothing more to do then. A
    // handler calls the host directly, never through the host-call table.
    [[maybe_unused]] ssize_t written = ::write(descriptor, &byte, 1);  // host call of a signal handler
    notes.wakes.fetch_add(1);
}

extern "C" void noteEndingSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    notes.firstEnding.compare_exchange_strong(none, signal);
    wake();
    errno = savedErrno;
}

extern "C" void noteJobControl(int signal) {
    const int savedErrno = errno;
    if (signal == SIGTSTP) notes.stopAsked.store(true);
    if (signal == SIGCONT) {
        // A continue before the stop was carried out undoes it, as it would
        // undo a stop that had taken effect at once.
        notes.stopAsked.store(false);
        notes.continued.store(true);
    }
    if (signal == SIGWINCH) notes.resized.store(true);
    wake();
    errno = savedErrno;
}

struct sigaction handlerAction(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return action;
}

class HostSignals : public Signals {
public:
    HostSignals() {
        if (hostCalls().pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) pipe_[0] = pipe_[1] = -1;
        notes.firstEnding = 0;
        notes.stopAsked = false;
        notes.continued = false;
        notes.resized = false;
        wakesTaken_ = notes.wakes.load();
        notes.wakeWriteEnd = pipe_[1];
        const struct sigaction ending = handlerAction(noteEndingSignal, 0);
        for (int signal : endingSignals()) install(signal, ending);
        const struct sigaction jobControl = handlerAction(noteJobControl, 0);
        for (int signal : jobControlSignals) install(signal, jobControl);
        const struct sigaction ignore = handlerAction(SIG_IGN, 0);
        for (int signal : ignoredSignals) install(signal, ignore);
    }

    ~HostSignals() override {
        for (const auto& [signal, previous] : previous_) hostCalls().sigaction(signal, &previous, nullptr);
        notes.wakeWriteEnd = -1;
        if (pipe_[0] >= 0) {
            hostCalls().close(pipe_[0]);
            hostCalls().close(pipe_[1]);
        }
    }

    HostSignals(const HostSignals&) = delete;
    HostSignals& operator=(const HostSignals&) = delete;

    int pending() override { return notes.firstEnding.load(); }
    int wakeDescriptor() override { return pipe_[0]; }

    JobControlNotes takeJobControl() override {
        // A handler runs whole between two steps of this thread, and notes
        // nothing without waking: when no handler ran since the last taking,
        // there is nothing to take and no byte to empty.
        const unsigned wakes = notes.wakes.load();
        if (wakes == wakesTaken_) return {};
        wakesTaken_ = wakes;
        // Emptied first: a signal that comes after this writes a new byte.
        char bytes[64];
        while (pipe_[0] >= 0 && hostCalls().read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        JobControlNotes taken;
        taken.stopAsked = notes.stopAsked.exchange(false);
        taken.continued = notes.continued.exchange(false);
        taken.resized = notes.resized.exchange(false);
        return taken;
    }

    void stopProcess() override {
        // The stop signal's own action, for this process alone; the handler
        // is back once the process goes on.
        struct sigaction ours {};
        const struct sigaction byDefault = handlerAction(SIG_DFL, 0);
        hostCalls().sigaction(SIGTSTP, &byDefault, &ours);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTSTP);
        sigset_t before;
        hostCalls().signalMask(SIG_UNBLOCK, &stop, &before);
        hostCalls().raise(SIGTSTP);
        hostCalls().signalMask(SIG_SETMASK, &before, nullptr);
        hostCalls().sigaction(SIGTSTP, &ours, nullptr);
    }

private:
    // The fixed ones and every real-time signal; the system's C library keeps
    // the few below SIGRTMIN for itself, so its range is asked at run time.
    static std::vector<int> endingSignals() {
        std::vector<int> signals(std::begin(fixedEndingSignals), std::end(fixedEndingSignals));
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
        return signals;
    }

    void install(int signal, const struct sigaction& action) {
        struct sigaction previous {};
        if (hostCalls().sigaction(signal, &action, &previous) == 0) previous_.emplace_back(signal, previous);
    }

    int pipe_[2] = {-1, -1};
    unsigned wakesTaken_ = 0;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace

std::unique_ptr<Signals> makeHostSignals() { return std::make_unique<HostSignals>(); }

}  // namespace platform
