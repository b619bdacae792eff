#pragma once
// One buffered writer for a standard stream or a redirection target: text is
// gathered and written out a few KiB at a time, so a listing of thousands of
// lines costs a handful of writes. A sink without a file (NUL) discards.

#include "platform/dos_error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace command {

inline constexpr std::size_t outputChunk = 8192;

struct OutputSink {
    int fd = -1;          // -1: everything written is discarded
    bool ownsFd = false;  // a redirection target, closed at the end
    char drive = 0;       // the drive of a redirection target, for messages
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
