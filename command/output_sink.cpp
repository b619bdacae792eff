#include "command/output_sink.h"

#include "command/host_files.h"

namespace command {

void writeText(OutputSink& sink, std::string_view text) {
    if (sink.fd < 0) return;
    sink.pending.append(text);
    if (sink.pending.size() >= outputChunk) flushOutput(sink);
}

void writeLine(OutputSink& sink, std::string_view text) {
    writeText(sink, text);
    writeText(sink, "\r\n");
}

platform::DosError flushOutput(OutputSink& sink) {
    if (sink.fd >= 0 && !sink.pending.empty()) {
        // After a failed write nothing more is tried: the bytes would land with a hole before them.
        if (sink.error == platform::DosError::none) sink.error = writeAll(sink.fd, sink.pending);
        sink.pending.clear();
    }
    return sink.error;
}

platform::DosError closeOutput(OutputSink& sink) {
    flushOutput(sink);
    if (sink.ownsFd && sink.fd >= 0) {
        platform::DosError closed = closeHostFile(sink.fd);
        if (sink.error == platform::DosError::none) sink.error = closed;
        sink.fd = -1;
        sink.ownsFd = false;
    }
    return sink.error;
}

}  // namespace command
