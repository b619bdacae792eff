#pragma once
// Local time, the seam through which file times become the dates and times of
// a listing: the host's (platform/host/host_local_time.h) follows its time
// zone (TZ); a test can put a fixed one in its place.

#include <ctime>

namespace platform {

// Turns a file time into local calendar time.
using LocalTimeOf = std::tm (*)(std::time_t);

}  // namespace platform
