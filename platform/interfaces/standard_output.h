#pragma once
// Standard output as the DOS character device sees it when redirected: bytes go
// out as they are. Gathered and sent before key waits, child starts and the end.
// A failure to write is not reported: the programs, as on DOS, never see one,
// and their run goes on. StandardStream (standard_stream.h) is the twin that
// differs on purpose: COMMAND.COM must see a failed write, so that a listing
// that could not be written fails the command.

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
