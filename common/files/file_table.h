#pragma once
// The records of the numbered open files: one TextFile per open number, each
// with its own buffer, kept in the run as the files layer's own record.
// Callers hold only the numbers 1..255 and go through the operations of
// files.h; nothing outside this folder sees a TextFile.
//
// A file holds 512 bytes at a time: each read fetches the next 512, each
// write-out puts out 512. A file that its disk lets be read ahead (a regular
// file on a local disk) is read in larger blocks instead, the first of
// firstReadAhead bytes and each next one twice as large up to
// largestReadAhead, which gives the same bytes in fewer reads; the reads of
// anything else (a FIFO, a device) wait for their whole block, and keep to 512.

#include "common/run/run_context.h"
#include "platform/interfaces/dos_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace raken::files {

inline constexpr int bufferSize = 512;
inline constexpr int firstReadAhead = 4096;
inline constexpr int largestReadAhead = 65536;
inline constexpr int highestFileNumber = 255;

enum class FileMode : std::uint8_t { reading, writing };

struct TextFile {
    FileMode mode = FileMode::reading;
    int handle = -1;
    std::string path;  // the resolved full DOS path
    // reading: the bytes last fetched; writing: the bytes collected. Grown
    // to the block of the next read when a file is read ahead.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(bufferSize);
    // reading: one bit per byte of buffer (bit i % 64 of word i / 64), set for
    // each byte below 27, among them every byte with a line-end rule; made at
    // each read, so a line's ordinary bytes are passed by bit scans.
    std::vector<std::uint64_t> lowBytes = std::vector<std::uint64_t>(bufferSize / 64);
    int bufferLimit = bufferSize;  // bytes one read fetches or one write-out holds; 1 for a character device
    bool readAhead = false;        // reading: each read fetches twice the last, up to largestReadAhead
    // reading: a read ahead that failed part way delivered the whole 512-byte
    // blocks it got; the failure is reported at the next read, where reads of
    // 512 bytes would have met it.
    platform::DosError deferredReadError = platform::DosError::none;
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
