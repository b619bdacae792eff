// Reading lines of a DOS text file through its buffer: one disk read for
// every 512 bytes, or for every block of a file read ahead (file_table.h); a
// carriage return (with or without its line feed) ends a line, a lone line
// feed does not, byte 0 is dropped and byte 26 ends the data for good. The
// lines, the end and every failure come at the same bytes whatever the
// blocks.

#include "common/files/files.h"
#include "common/files/open_files.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raken::files {

namespace {

constexpr int endOfData = -1;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;
constexpr std::uint8_t endOfFileMark = 26;
// The longest line a string can hold.
constexpr std::size_t lineLimit = 32767;

TextFile& fileForReading(RunContext& run, int number, ErrorCode wrongModeCode, CallSite site) {
    TextFile& file = openFileOrFail(run, number, site);
    if (file.mode != FileMode::reading) raiseRunError(run, wrongModeCode, site);
    return file;
}

bool isRuledByte(std::uint8_t byte) {
    return byte == carriageReturn || byte == lineFeed || byte == 0 || byte == endOfFileMark;
}

// The marks of the bytes below 27 among count bytes (at most 64) from bytes
// on, the first byte's lowest.
std::uint64_t lowByteMarks(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t marks = 0;
    for (std::size_t at = 0; at < count; ++at) marks |= std::uint64_t{bytes[at] < 27} << at;
    return marks;
}

#if defined(__SSE2__)
// The same for 64 bytes, sixteen at a time, as every x86-64 processor can.
std::uint64_t lowByteMarks64(const std::uint8_t* bytes) {
    const __m128i highestLow = _mm_set1_epi8(26);
    auto marks16 = [&](std::size_t at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        // A byte is below 27 when the smaller of it and 26 is the byte itself.
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, highestLow), block);
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(low))};
    };
    return marks16(0) | marks16(16) << 16 | marks16(32) << 32 | marks16(48) << 48;
}
#else
std::uint64_t lowByteMarks64(const std::uint8_t* bytes) { return lowByteMarks(bytes, 64); }
#endif

// Marks the filled bytes below 27 in file.lowBytes; the words past them are 0.
void markLowBytes(TextFile& file) {
    const auto filled = static_cast<std::size_t>(file.filled);
    for (std::size_t word = 0; word < file.lowBytes.size(); ++word) {
        const std::size_t from = word * 64;
        const std::uint8_t* bytes = &file.buffer[from];
        file.lowBytes[word] = from + 64 <= filled ? lowByteMarks64(bytes)
                              : from < filled     ? lowByteMarks(bytes, filled - from)
                                                  : 0;
    }
}

// A file read ahead reads twice the block it read last, up to the largest;
// it is called when every byte of the buffer has been taken.
void growBlock(TextFile& file) {
    if (!file.readAhead || file.filled == 0 || file.bufferLimit >= largestReadAhead) return;
    file.bufferLimit = std::min(file.bufferLimit * 2, largestReadAhead);
    file.buffer.resize(static_cast<std::size_t>(file.bufferLimit));
    file.lowBytes.resize(static_cast<std::size_t>(file.bufferLimit / 64));
}

// Reads the next block into the buffer; false when the file holds no more.
bool refill(RunContext& run, TextFile& file, CallSite site) {
    checkSignals(run);
    if (file.deferredReadError != platform::DosError::none) failTransfer(run, file.deferredReadError, site);
    growBlock(file);
    auto into = std::span<std::uint8_t>(file.buffer).first(static_cast<std::size_t>(file.bufferLimit));
    platform::TransferResult got = run.host.disk.read(file.handle, into);
    if (got.error != platform::DosError::none) {
        // A read ahead that failed part way gives the 512-byte blocks it got
        // whole, as reads of 512 bytes would have, and fails at the next.
        const std::size_t whole = file.readAhead ? got.count / bufferSize * bufferSize : 0;
        if (whole == 0) {
            // A read that blocks fails when a signal interrupts it.
            checkSignals(run);
            failTransfer(run, got.error, site);
        }
        file.deferredReadError = got.error;
        got.count = whole;
    }
    file.position = 0;
    file.filled = static_cast<int>(got.count);
    markLowBytes(file);
    if (file.filled == 0) file.ended = true;
    return file.filled != 0;
}

// The next byte, or endOfData once the data are exhausted. The byte 26 is
// left in the buffer, so the file stays ended at it. Inline, as it runs for
// every byte with a rule of its own.
inline int fetchByte(RunContext& run, TextFile& file, CallSite site) {
    if (file.ended) return endOfData;
    if (file.position == file.filled && !refill(run, file, site)) return endOfData;
    std::uint8_t byte = file.buffer[static_cast<std::size_t>(file.position++)];
    if (byte == endOfFileMark) {
        --file.position;
        file.ended = true;
        return endOfData;
    }
    return byte;
}

// Steps back over the byte fetched last; it is still in the buffer.
void putBack(TextFile& file) { --file.position; }

// False when the space for strings cannot hold the longer line; the line's
// memory is then given back, so the report can still be built.
bool appendBytes(std::string& line, const std::uint8_t* bytes, std::size_t count) {
    try {
        line.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    } catch (const std::bad_alloc&) {
        std::string().swap(line);
        return false;
    }
}

// How many of the buffered bytes from the position on need no rule of their
// own (no line end, byte 0 or byte 26), at most limit: they go into the line,
// or are passed over, in one piece instead of one fetch each. Only the bytes
// below 27 are looked at, found by their marks.
std::size_t ordinaryRunLength(const TextFile& file, std::size_t limit) {
    const auto from = static_cast<std::size_t>(file.position);
    const std::size_t end = std::min(static_cast<std::size_t>(file.filled), from + limit);
    if (from >= end) return 0;
    std::size_t word = from / 64;
    std::uint64_t marks = file.lowBytes[word] & (~std::uint64_t{0} << (from % 64));
    for (;;) {
        while (marks == 0) {
            if (++word == file.lowBytes.size()) return end - from;
            marks = file.lowBytes[word];
        }
        const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(marks));
        if (at >= end) return end - from;
        if (isRuledByte(file.buffer[at])) return at - from;
        marks &= marks - 1;
    }
}

// Where the kept bytes of a line go: into the line itself, or only counted
// for a line that is passed over.
struct LineCopy {
    std::string& line;
    std::size_t size() const { return line.size(); }
    bool keep(const std::uint8_t* bytes, std::size_t count) { return appendBytes(line, bytes, count); }
};

struct LineCount {
    std::size_t count = 0;
    std::size_t size() const { return count; }
    bool keep(const std::uint8_t*, std::size_t more) {
        count += more;
        return true;
    }
};

// The line-end rules over one line from the position on: the ordinary bytes
// in runs, each byte with a rule by itself.
template <class Kept>
void takeLine(RunContext& run, TextFile& file, Kept& kept, CallSite site) {
    bool afterLineFeed = false;
    for (;;) {
        if (std::size_t ordinary = ordinaryRunLength(file, lineLimit - kept.size()); ordinary != 0) {
            if (!kept.keep(&file.buffer[static_cast<std::size_t>(file.position)], ordinary)) {
                raiseRunError(run, ErrorCode::outOfStringSpace, site);
            }
            file.position += static_cast<int>(ordinary);
            afterLineFeed = false;
        }
        const int byte = fetchByte(run, file, site);
        if (byte == endOfData) return;
        if (byte == carriageReturn && !afterLineFeed) {
            int next = fetchByte(run, file, site);
            if (next != lineFeed && next != endOfData) putBack(file);
            return;
        }
        if (byte == 0) continue;
        if (kept.size() == lineLimit) raiseRunError(run, ErrorCode::illegalFunctionCall, site);
        const auto keptByte = static_cast<std::uint8_t>(byte);
        if (!kept.keep(&keptByte, 1)) raiseRunError(run, ErrorCode::outOfStringSpace, site);
        afterLineFeed = byte == lineFeed;
    }
}

// Whether the line that begins at the position may begin with start. Its
// characters stand in the buffer as they are up to the first byte with a
// rule, so a difference before that byte settles the question; a line that
// reaches the buffer's end or a ruled byte first may still begin so.
bool mayBeginWith(const TextFile& file, std::string_view start) {
    const auto available = static_cast<std::size_t>(file.filled - file.position);
    const std::uint8_t* bytes = &file.buffer[static_cast<std::size_t>(file.position)];
    const std::size_t comparable = std::min(available, start.size());
    std::size_t same = 0;
    while (same < comparable && !isRuledByte(bytes[same]) && bytes[same] == static_cast<std::uint8_t>(start[same])) {
        ++same;
    }
    return same == comparable || isRuledByte(bytes[same]);
}

bool fitToWidth(std::string& line, int width) {
    if (width <= 0) return true;
    try {
        line.resize(static_cast<std::size_t>(width), ' ');
        return true;
    } catch (const std::bad_alloc&) {
        std::string().swap(line);
        return false;
    }
}

}  // namespace

bool atEnd(RunContext& run, int number, CallSite site) {
    TextFile& file = fileForReading(run, number, ErrorCode::badFileMode, site);
    if (fetchByte(run, file, site) == endOfData) return true;
    putBack(file);
    return false;
}

std::string readLine(RunContext& run, int number, int width, CallSite site) {
    std::string line;
    readLineInto(run, number, width, line, site);
    return line;
}

void readLineInto(RunContext& run, int number, int width, std::string& line, CallSite site) {
    TextFile& file = fileForReading(run, number, ErrorCode::inputPastEnd, site);
    int byte = fetchByte(run, file, site);
    if (byte == endOfData) raiseRunError(run, ErrorCode::inputPastEnd, site);

    putBack(file);
    line.clear();
    LineCopy copy{line};
    takeLine(run, file, copy, site);
    if (!fitToWidth(line, width)) raiseRunError(run, ErrorCode::outOfStringSpace, site);
}

int readUntilLineBegins(RunContext& run, int number, std::string_view start, std::string& line, CallSite site) {
    // The end test comes first, as atEnd's before each readLine.
    TextFile& file = fileForReading(run, number, ErrorCode::badFileMode, site);
    int linesRead = 0;
    while (fetchByte(run, file, site) != endOfData) {
        putBack(file);
        ++linesRead;
        if (!mayBeginWith(file, start)) {
            LineCount passedOver;
            takeLine(run, file, passedOver, site);
            continue;
        }
        line.clear();
        LineCopy copy{line};
        takeLine(run, file, copy, site);
        if (line.starts_with(start)) return linesRead;
    }
    return 0;
}

}  // namespace raken::files
