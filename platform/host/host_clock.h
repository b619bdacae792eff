#pragma once
// The host's steady clock, the production form of MonotonicClock
// (platform/interfaces/clock.h).

#include "platform/interfaces/clock.h"

namespace platform {

MonotonicTime hostMonotonicNow();

}  // namespace platform
