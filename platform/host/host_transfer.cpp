// Reads and writes on host file descriptors, looping on short transfers (and
// writes on EINTR unless told to stop there), for the disk, standard output
// and the terminal alike.

#include "platform/host/host_transfer.h"
#include "platform/host/host_calls.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace platform {

HostTransfer readFully(int descriptor, std::span<std::uint8_t> into, bool wholeSpan) {
    HostTransfer result;
    while (result.count < into.size()) {
        ssize_t got = hostCalls().read(descriptor, into.data() + result.count, into.size() - result.count);
        if (got < 0) {
            result.hostErrno = errno;
            break;
        }
        if (got == 0) break;
        result.count += static_cast<std::size_t>(got);
        if (!wholeSpan) break;
    }
    return result;
}

HostTransfer readFullyAt(int descriptor, std::uint64_t offset, std::span<std::uint8_t> into) {
    HostTransfer result;
    while (result.count < into.size()) {
        ssize_t got = hostCalls().pread(descriptor, into.data() + result.count, into.size() - result.count,
                                        static_cast<off_t>(offset + result.count));
        if (got < 0) {
            if (errno == EINTR) continue;
            result.hostErrno = errno;
            break;
        }
        if (got == 0) break;
        result.count += static_cast<std::size_t>(got);
    }
    return result;
}

HostTransfer writeFully(int descriptor, std::span<const std::uint8_t> bytes, bool stopWhenInterrupted) {
    HostTransfer result;
    while (result.count < bytes.size()) {
        ssize_t put = hostCalls().write(descriptor, bytes.data() + result.count, bytes.size() - result.count);
        if (put < 0) {
            if (errno == EINTR && !stopWhenInterrupted) continue;
            if (errno == EAGAIN) {
                // A descriptor set not to block (the terminal is): wait until it takes more.
                pollfd ready{descriptor, POLLOUT, 0};
                if (hostCalls().poll(&ready, 1, -1) >= 0 || (errno == EINTR && !stopWhenInterrupted)) continue;
            }
            result.hostErrno = errno;
            break;
        }
        if (put == 0) {
            result.hostErrno = ENOSPC;
            break;
        }
        result.count += static_cast<std::size_t>(put);
    }
    return result;
}

}  // namespace platform
