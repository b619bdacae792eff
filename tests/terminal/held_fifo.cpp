#include "tests/terminal/held_fifo.h"

#include "tests/terminal/process_watch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tests::terminal {

namespace {

void closeEnd(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// A write into a pipe whose reader has gone fails with EPIPE instead of
// ending the test by SIGPIPE: the signal is blocked in this thread for the
// write, and one it raised is taken before the mask is put back.
ssize_t writeWithoutSigpipe(int descriptor, std::string_view bytes) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    const int writeErrno = errno;
    if (written < 0 && writeErrno == EPIPE && !sigismember(&before, SIGPIPE)) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = writeErrno;
    return written;
}

// The program has taken every byte written; where the system lets the test
// see it, it also waits in a read again (of this FIFO: nothing else it reads
// blocks while it reads one).
bool takenAndReadingAgain(PtyRun& run, const HeldFifo& fifo) {
    if (fifo.unread() != 0) return false;
    if (!maySeeSystemCalls(run.pid())) return true;
    return blockedIn(run.pid(), isReading);
}

}  // namespace

HeldFifo::HeldFifo(std::string path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) {
        throw std::runtime_error("mkfifo " + path_ + ": " + std::strerror(errno));
    }
}

HeldFifo::~HeldFifo() {
    closeEnd(writer_);
    closeEnd(reader_);
}

bool HeldFifo::openWriting() {
    if (writer_ >= 0) return true;
    // ENXIO until a reader is there.
    writer_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return writer_ >= 0;
}

void HeldFifo::renew() {
    if (unlink(path_.c_str()) != 0 || mkfifo(path_.c_str(), 0600) != 0) {
        throw std::runtime_error("renew " + path_ + ": " + std::strerror(errno));
    }
}

bool HeldFifo::write(std::string_view bytes, const std::function<void()>& whileFull) {
    while (!bytes.empty()) {
        const ssize_t written = writeWithoutSigpipe(writer_, bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            whileFull();
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

int HeldFifo::unread() const {
    int waiting = 0;
    const int end = writer_ >= 0 ? writer_ : reader_;
    if (end < 0 || ioctl(end, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

void HeldFifo::closeWriting() { closeEnd(writer_); }

bool HeldFifo::openReading() {
    if (reader_ < 0) reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return reader_ >= 0;
}

bool HeldFifo::readAvailable(std::string& into, std::size_t most) {
    // POLLHUP only once a writer has come and gone: a reading end opened
    // before any writer sees no end yet.
    pollfd state{reader_, POLLIN, 0};
    if (reader_ < 0 || poll(&state, 1, 0) <= 0) return false;
    if (state.revents & POLLIN) {
        char chunk[8192];
        const ssize_t got = read(reader_, chunk, std::min(most, sizeof chunk));
        if (got > 0) into.append(chunk, static_cast<std::size_t>(got));
        return false;
    }
    return (state.revents & POLLHUP) != 0;
}

bool HeldFifo::full() const {
    const int end = writer_ >= 0 ? writer_ : reader_;
    const int capacity = end >= 0 ? fcntl(end, F_GETPIPE_SZ) : -1;
    return capacity > 0 && unread() >= capacity;
}

int HeldFifo::holdLittle() {
    const int end = writer_ >= 0 ? writer_ : reader_;
    return end >= 0 ? fcntl(end, F_SETPIPE_SZ, 1) : -1;
}

void HeldFifo::closeReading() { closeEnd(reader_); }

namespace {

// The program has opened the FIFO (or waits in its opening); the next
// opening will find a new one.
bool startReading(PtyRun& run, HeldFifo& fifo, std::chrono::milliseconds deadline) {
    if (!run.waitFor([&](PtyRun&) { return fifo.openWriting(); }, deadline)) return false;
    fifo.renew();
    return true;
}

bool writeWhileReadingOutput(PtyRun& run, HeldFifo& fifo, std::string_view bytes) {
    return fifo.write(bytes, [&run] { run.pump(std::chrono::milliseconds(10)); });
}

}  // namespace

bool feedReading(PtyRun& run, HeldFifo& fifo, std::string_view bytes, std::chrono::milliseconds deadline) {
    return startReading(run, fifo, deadline) && finishReading(run, fifo, bytes);
}

bool holdInReading(PtyRun& run, HeldFifo& fifo, std::string_view firstBytes, std::chrono::milliseconds deadline) {
    if (!startReading(run, fifo, deadline) || !writeWhileReadingOutput(run, fifo, firstBytes)) return false;
    return run.waitFor([&](PtyRun& r) { return takenAndReadingAgain(r, fifo); }, deadline);
}

bool finishReading(PtyRun& run, HeldFifo& fifo, std::string_view rest) {
    const bool written = writeWhileReadingOutput(run, fifo, rest);
    fifo.closeWriting();
    return written;
}

bool readUntilEnd(PtyRun& run, HeldFifo& fifo, std::string& into, std::chrono::milliseconds deadline) {
    if (!fifo.openReading()) return false;
    bool ended = run.waitFor([&](PtyRun&) { return fifo.readAvailable(into); }, deadline);
    // The writer may be the program itself, which ends before the test has
    // read all it wrote: what is left is read at once.
    while (!ended && run.finished()) {
        const std::size_t before = into.size();
        ended = fifo.readAvailable(into);
        if (!ended && into.size() == before) break;
    }
    fifo.closeReading();
    return ended;
}

}  // namespace tests::terminal
