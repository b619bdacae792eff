// Local time of the host, in its time zone.

#include "platform/host/host_local_time.h"
#include "platform/host/host_calls.h"

namespace platform {

std::tm hostLocalTime(std::time_t when) {
    std::tm local{};
    hostCalls().localTime(&when, &local);
    return local;
}

}  // namespace platform
