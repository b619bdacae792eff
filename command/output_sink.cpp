#include "command/output_sink.h"

#include <cstdint>
#include <span>

namespace command {

namespace {

bool discards(const OutputSink& sink) { return sink.stream == nullptr && sink.disk == nullptr; }

platform::DosError writeOut(OutputSink& sink, std::string_view text) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (sink.stream != nullptr) return sink.stream->write(bytes);
    platform::TransferResult written = sink.disk->write(sink.handle, bytes);
    if (written.error != platform::DosError::none) return written.error;
    // A write the disk took only in part: the disk is full.
    return written.count < bytes.size() ? platform::DosError::diskFull : platform::DosError::none;
}

}  // namespace

void writeText(OutputSink& sink, std::string_view text) {
    if (discards(sink)) return;
    sink.pending.append(text);
    if (sink.pending.size() >= outputChunk) flushOutput(sink);
}

void writeLine(OutputSink& sink, std::string_view text) {
    writeText(sink, text);
    writeText(sink, "\r\n");
}

platform::DosError flushOutput(OutputSink& sink) {
    if (!discards(sink) && !sink.pending.empty()) {
        // After a failed write nothing more is tried: the bytes would land with a hole before them.
        if (sink.error == platform::DosError::none) sink.error = writeOut(sink, sink.pending);
        sink.pending.clear();
    }
    return sink.error;
}

platform::DosError closeOutput(OutputSink& sink) {
    flushOutput(sink);
    if (sink.disk != nullptr) {
        platform::DosError closed = sink.disk->close(sink.handle);
        if (sink.error == platform::DosError::none) sink.error = closed;
        sink.disk = nullptr;
        sink.handle = -1;
    }
    return sink.error;
}

}  // namespace command
