// Closing an owned host descriptor.

#include "platform/host/host_descriptor.h"
#include "platform/host/host_calls.h"

#include <unistd.h>

namespace platform {

int HostDescriptor::reset() {
    if (descriptor_ < 0) return 0;
    // The descriptor is gone even when close reports an error (Linux frees it
    // before it reports EINTR), so it is never closed a second time.
    int result = hostCalls().close(std::exchange(descriptor_, -1));
    return result;
}

}  // namespace platform
