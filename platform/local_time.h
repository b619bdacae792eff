#pragma once
// Local time, the seam through which file times become the dates and times of
// a listing: the host's follows its time zone (TZ); a test can put a fixed
// one in its place.

#include <ctime>

namespace platform {

// Turns a file time into local calendar time.
using LocalTimeOf = std::tm (*)(std::time_t);

// Local time of the host, the production form of LocalTimeOf.
std::tm hostLocalTime(std::time_t when);

}  // namespace platform
