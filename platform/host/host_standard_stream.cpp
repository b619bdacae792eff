// A standard stream on a host descriptor, written through the one transfer
// helper, its errno through the one table.

#include "platform/host/standard_streams.h"

#include "platform/host/host_errors.h"
#include "platform/host/host_transfer.h"

namespace platform {
namespace {

class HostStandardStream : public StandardStream {
public:
    explicit HostStandardStream(int descriptor) : descriptor_(descriptor) {}

    DosError write(std::span<const std::uint8_t> bytes) override {
        return dosErrorFromErrno(writeFully(descriptor_, bytes).hostErrno);
    }

private:
    int descriptor_;
};

}  // namespace

std::unique_ptr<StandardStream> makeHostStandardStream(int handle) {
    return std::make_unique<HostStandardStream>(handle);
}

}  // namespace platform
