#pragma once
// A FIFO that gets a writer only once a deadline has passed. A test of an
// opening that must never wait for a writer plants it at a name; an opening
// that does wait is let go at the deadline (it then opens, and reads an empty
// stream), so that the test fails on what it got instead of hanging. The
// deadline only bounds how long such a failure takes to show.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace raken::tests {

class FifoDeadline {
public:
    // Makes the FIFO at the host path (mkfifo); throws when it cannot.
    explicit FifoDeadline(std::string path, std::chrono::seconds deadline = std::chrono::seconds(30));
    ~FifoDeadline();
    FifoDeadline(const FifoDeadline&) = delete;
    FifoDeadline& operator=(const FifoDeadline&) = delete;

    // Whether the deadline passed and a waiting reader was let go.
    bool letAReaderGo() const;

private:
    void watch(std::chrono::seconds deadline);

    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    bool letGo_ = false;
    std::thread watcher_;
};

}  // namespace raken::tests
