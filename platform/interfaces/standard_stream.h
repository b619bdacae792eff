#pragma once
// A standard stream of a process that must know when its output is lost
// (COMMAND.COM): each write goes out whole and at once, and a refusal comes
// back, so that a listing that could not be written fails the command. The
// programs' own standard output is StandardOutput (standard_output.h), which
// differs on purpose: it gathers, and the programs never see a failed write.

#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <span>

namespace platform {

class StandardStream {
public:
    virtual ~StandardStream() = default;
    // Writes all bytes; diskFull when the stream took only a part of them.
    virtual DosError write(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace platform
