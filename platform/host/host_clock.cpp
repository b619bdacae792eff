#include "platform/host/host_clock.h"

#include "platform/host/host_calls.h"

#include <ctime>

namespace platform {

// Through the host-call table, so a test that drives the host's clock drives this one too.
MonotonicTime hostMonotonicNow() {
    timespec now{};
    hostCalls().clockTime(CLOCK_MONOTONIC, &now);
    return MonotonicTime(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace platform
