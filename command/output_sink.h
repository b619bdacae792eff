#pragma once
// One buffered writer for a standard stream or a redirection target: text is
// gathered and written out 64 KiB at a time (what a pipe takes in one go), so
// a listing of thousands of lines costs a handful of writes. A sink on neither (nothing redirected
// there) discards.

#include "platform/interfaces/disk.h"
#include "platform/interfaces/dos_error.h"
#include "platform/interfaces/standard_stream.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace command {

inline constexpr std::size_t outputChunk = 64 * 1024;

struct OutputSink {
    platform::StandardStream* stream = nullptr;  // standard output or standard error
    platform::Disk* disk = nullptr;              // with handle: a redirection target, closed at the end
    int handle = -1;
    char drive = 0;  // the drive of a redirection target, for messages
    std::string pending{};
    platform::DosError error = platform::DosError::none;  // the first failed write
};

void writeText(OutputSink& sink, std::string_view text);
// The text and CR LF, the line end of DOS text.
void writeLine(OutputSink& sink, std::string_view text);
// Writes out what is gathered; the sink's first error, none when all went out.
platform::DosError flushOutput(OutputSink& sink);
// Flushes, and closes a redirection target.
platform::DosError closeOutput(OutputSink& sink);

}  // namespace command
