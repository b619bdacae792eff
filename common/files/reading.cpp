// Reading lines of a DOS text file through its 512-byte buffer: one disk read
// for every 512 bytes, a carriage return (with or without its line feed) ends
// a line, a lone line feed does not, byte 0 is dropped and byte 26 ends the
// data for good.

#include "common/files/files.h"
#include "common/files/open_files.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>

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

// Reads the next block into the buffer; false when the file holds no more.
bool refill(RunContext& run, TextFile& file, CallSite site) {
    checkSignals(run);
    auto into = std::span<std::uint8_t>(file.buffer).first(static_cast<std::size_t>(file.bufferLimit));
    platform::TransferResult got = run.host.disk.read(file.handle, into);
    if (got.error != platform::DosError::none) {
        // A read that blocks fails when a signal interrupts it.
        checkSignals(run);
        failTransfer(run, got.error, site);
    }
    file.position = 0;
    file.filled = static_cast<int>(got.count);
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

// Whether one of the eight bytes of a word is below 27, as every byte with a
// rule (carriage return, line feed, 0 and 26) is: the test for a zero byte
// in a word, shifted. Text has few such bytes, so a word that passes is eight
// ordinary bytes at once.
bool holdsByteBelow27(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    return ((word - ones * 27) & ~word & highs) != 0;
}

bool isRuledByte(std::uint8_t byte) {
    return byte == carriageReturn || byte == lineFeed || byte == 0 || byte == endOfFileMark;
}

// How many of the buffered bytes from the position on need no rule of their
// own (no line end, byte 0 or byte 26), at most limit: they go into the line
// in one piece instead of one fetch each. Eight bytes are tested at a time.
std::size_t ordinaryRunLength(const TextFile& file, std::size_t limit) {
    std::size_t from = static_cast<std::size_t>(file.position);
    std::size_t end = std::min(static_cast<std::size_t>(file.filled), from + limit);
    std::size_t at = from;
    // Two words at a time while neither holds a byte below 27.
    while (at + 2 * sizeof(std::uint64_t) <= end) {
        std::uint64_t words[2];
        std::memcpy(words, &file.buffer[at], sizeof words);
        if (holdsByteBelow27(words[0]) || holdsByteBelow27(words[1])) break;
        at += sizeof words;
    }
    while (at + sizeof(std::uint64_t) <= end) {
        std::uint64_t word;
        std::memcpy(&word, &file.buffer[at], sizeof word);
        if (holdsByteBelow27(word)) {
            // The first ruled byte may stand in this word, or none may.
            const std::size_t wordEnd = at + sizeof word;
            while (at < wordEnd && !isRuledByte(file.buffer[at])) ++at;
            if (at < wordEnd) return at - from;
            continue;
        }
        at += sizeof word;
    }
    while (at < end && !isRuledByte(file.buffer[at])) ++at;
    return at - from;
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

// The line-end rules over one line from its first byte, already fetched:
// byte by byte where a rule applies, in runs elsewhere.
template <class Kept>
void takeLine(RunContext& run, TextFile& file, int byte, Kept& kept, CallSite site) {
    bool afterLineFeed = false;
    for (; byte != endOfData; byte = fetchByte(run, file, site)) {
        if (byte == carriageReturn && !afterLineFeed) {
            int next = fetchByte(run, file, site);
            if (next != lineFeed && next != endOfData) putBack(file);
            return;
        }
        if (byte != 0) {
            if (kept.size() == lineLimit) raiseRunError(run, ErrorCode::illegalFunctionCall, site);
            const auto keptByte = static_cast<std::uint8_t>(byte);
            if (!kept.keep(&keptByte, 1)) raiseRunError(run, ErrorCode::outOfStringSpace, site);
            afterLineFeed = byte == lineFeed;
        }
        if (file.ended) continue;
        std::size_t ordinary = ordinaryRunLength(file, lineLimit - kept.size());
        if (ordinary == 0) continue;
        if (!kept.keep(&file.buffer[static_cast<std::size_t>(file.position)], ordinary)) {
            raiseRunError(run, ErrorCode::outOfStringSpace, site);
        }
        file.position += static_cast<int>(ordinary);
        afterLineFeed = false;
    }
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

    line.clear();
    LineCopy copy{line};
    takeLine(run, file, byte, copy, site);
    if (!fitToWidth(line, width)) raiseRunError(run, ErrorCode::outOfStringSpace, site);
}

bool readLineIfItBegins(RunContext& run, int number, std::string_view start, std::string& line, CallSite site) {
    TextFile& file = fileForReading(run, number, ErrorCode::inputPastEnd, site);
    int byte = fetchByte(run, file, site);
    if (byte == endOfData) raiseRunError(run, ErrorCode::inputPastEnd, site);
    putBack(file);
    // The line's characters stand in the buffer as they are up to the first
    // byte with a rule; a difference before it settles the question.
    const auto available = static_cast<std::size_t>(file.filled - file.position);
    const std::uint8_t* bytes = &file.buffer[static_cast<std::size_t>(file.position)];
    const std::size_t comparable = std::min(available, start.size());
    std::size_t same = 0;
    while (same < comparable && !isRuledByte(bytes[same]) && bytes[same] == static_cast<std::uint8_t>(start[same])) {
        ++same;
    }
    if (same < comparable && !isRuledByte(bytes[same])) {
        LineCount passedOver;
        takeLine(run, file, fetchByte(run, file, site), passedOver, site);
        return false;
    }
    readLineInto(run, number, 0, line, site);
    return line.starts_with(start);
}

}  // namespace raken::files
