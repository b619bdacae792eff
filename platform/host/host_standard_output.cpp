// Standard output on the host: bytes are gathered and written to descriptor 1
// on flush, or as soon as a few KiB have gathered. Failures (a closed pipe, a
// full disk behind a redirection) are not reported, as DOS reports none.

#include "platform/host/standard_streams.h"

#include "platform/host/host_transfer.h"

#include <vector>

namespace platform {
namespace {

constexpr std::size_t gatherLimit = 4096;

class HostStandardOutput : public StandardOutput {
public:
    ~HostStandardOutput() override { flush(); }

    void write(std::span<const std::uint8_t> bytes) override {
        gathered_.insert(gathered_.end(), bytes.begin(), bytes.end());
        if (gathered_.size() >= gatherLimit) flush();
    }

    void flush() override {
        if (gathered_.empty()) return;
        writeFully(1, gathered_);
        gathered_.clear();
    }

private:
    std::vector<std::uint8_t> gathered_;
};

}  // namespace

std::unique_ptr<StandardOutput> makeHostStandardOutput() { return std::make_unique<HostStandardOutput>(); }

}  // namespace platform
