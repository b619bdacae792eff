#pragma once
// Standard output as the DOS character device sees it when redirected: bytes go
// out as they are. Gathered and sent before key waits, child starts and the end.
// A failure to write is not reported.

#include <cstdint>
#include <span>

namespace platform {

class StandardOutput {
public:
    virtual ~StandardOutput() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    virtual void flush() = 0;
};

}  // namespace platform
