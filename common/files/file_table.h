#pragma once
// The records of the numbered open files: one TextFile per open number, each
// with its own 512-byte buffer, kept in the run as the files layer's own
// record. Callers hold only the numbers 1..255 and go through the operations
// of files.h; nothing outside this folder sees a TextFile.

#include "common/run/run_context.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace raken::files {

inline constexpr int bufferSize = 512;
inline constexpr int highestFileNumber = 255;

enum class FileMode : std::uint8_t { reading, writing };

struct TextFile {
    FileMode mode = FileMode::reading;
    int handle = -1;
    std::string path;  // the resolved full DOS path
    std::array<std::uint8_t, bufferSize> buffer{};
    // reading: one bit per byte of buffer (bit i % 64 of word i / 64), set for
    // each byte below 27, among them every byte with a line-end rule; made at
    // each read, so a line's ordinary bytes are passed by bit scans.
    std::array<std::uint64_t, bufferSize / 64> lowBytes{};
    int bufferLimit = bufferSize;  // 1 for a character device written byte by byte
    int filled = 0;                // reading: bytes of buffer holding data
    int position = 0;              // reading: next byte; writing: bytes collected
    bool ended = false;            // reading: the readable data are exhausted
    bool truncatePending = false;  // writing: the first write-out cuts the file
};

struct FileTable {
    std::array<std::optional<TextFile>, highestFileNumber + 1> open{};  // index 0 unused
};

// The open-file table of the run, made on first use.
inline FileTable& tableOf(RunContext& run) { return layerRecord(run.files); }
inline const FileTable& tableOf(const RunContext& run) { return layerRecord(run.files); }

}  // namespace raken::files
