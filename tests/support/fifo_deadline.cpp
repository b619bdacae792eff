#include "tests/support/fifo_deadline.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace raken::tests {

FifoDeadline::FifoDeadline(std::string path, std::chrono::seconds deadline) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0666) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo " + path_);
    watcher_ = std::thread([this, deadline] { watch(deadline); });
}

FifoDeadline::~FifoDeadline() {
    {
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
