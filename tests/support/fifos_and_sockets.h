#pragma once
// Host files that are no files, planted by tests: a socket bound at a path,
// and a FIFO that gets a writer only once a deadline has passed.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace raken::tests {

// A Unix socket bound at the host path, closed with the object (the name
// stays); throws when it cannot be bound.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int descriptor_ = -1;
};

// A FIFO for a test of an opening that must never wait for a writer: an
// opening that does wait is let go at the deadline (it then opens, and reads
// an empty stream), so that the test fails on what it got instead of
// hanging. The deadline only bounds how long such a failure takes to show.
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
