#pragma once
// Local time of the host, the production form of LocalTimeOf
// (platform/interfaces/local_time.h).

#include "platform/interfaces/local_time.h"

namespace platform {

// A file time in the host's time zone (TZ).
std::tm hostLocalTime(std::time_t when);

}  // namespace platform
