#pragma once
// The monotonic clock, the seam through which the platform tells how long it
// has been since it last did something (the screen's timed sending): the
// host's (platform/host/host_clock.h), or one a test moves by hand.

#include <chrono>
#include <functional>

namespace platform {

using MonotonicTime = std::chrono::steady_clock::time_point;
using MonotonicClock = std::function<MonotonicTime()>;

}  // namespace platform
