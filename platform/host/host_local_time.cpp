// Local time of the host, in its time zone.

#include "platform/host/host_local_time.h"

namespace platform {

std::tm hostLocalTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

}  // namespace platform
