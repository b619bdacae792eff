/*
 * Binds a Unix socket to a path, or makes a FIFO there whose waiting reader is freed by a
 * background thread. The FIFO's thread sleeps until the deadline or the destructor, whichever
 * comes first, and past the deadline tries a writer about every 20 ms. The mutex guards stop_ and
 * letGo_, which the thread shares with the test.
 */
#include "tests/support/fifos_and_sockets.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace raken::tests {

BoundSocket::BoundSocket(const std::string& path) : descriptor_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (descriptor_ < 0 || path.size() >= sizeof address.sun_path) {
        throw std::runtime_error("no socket can be bound at " + path);
    }
    // The size check above leaves at least one byte of the zeroed address after the copy, so the
    // path stays terminated.
    path.copy(address.sun_path, path.size());
    if (bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, since close may change errno; the destructor does not run for a constructor
        // that throws.
        const int error = errno;
        close(descriptor_);
        throw std::system_error(error, std::generic_category(), "bind " + path);
    }
}

BoundSocket::~BoundSocket() { close(descriptor_); }

FifoDeadline::FifoDeadline(std::string path, std::chrono::seconds deadline) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0666) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo " + path_);
    watcher_ = std::thread([this, deadline] { watch(deadline); });
}

FifoDeadline::~FifoDeadline() {
    {
        // Set under the lock, so the watcher cannot check stop_ and then miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    watcher_.join();
}

bool FifoDeadline::letAReaderGo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return letGo_;
}

// After the deadline, a writer's opening that does not wait itself: it
// succeeds only while a reader has the FIFO open (or waits to), and is
// closed at once, which lets that reader go on.
void FifoDeadline::watch(std::chrono::seconds deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopped_.wait_for(lock, deadline, [this] { return stop_; })) return;
    while (!stop_) {
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            close(writer);
            letGo_ = true;
        }
        stopped_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
    }
}

}  // namespace raken::tests
