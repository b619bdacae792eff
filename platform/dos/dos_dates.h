#pragma once
// The dates DOS can hold: a directory entry keeps its year as 1980 plus seven
// bits, so only 1980-01-01 00:00:00 to 2107-12-31 23:59:58 can be listed. A
// time outside that span (a file dated 1975, a disc recorded as 2108, an
// unrecorded date, read as 1970) is shown as the nearest one DOS holds,
// decided on the local calendar time, after the medium's offset from GMT and
// the local time zone are applied; every other time stays as it is.

#include <ctime>

namespace platform::dos {

// The nearest local time a DOS directory entry can hold.
std::tm nearestDosTime(const std::tm& local);

}  // namespace platform::dos
