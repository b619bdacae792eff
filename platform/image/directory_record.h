#pragma once
// ISO 9660 directory records, parsed from the bytes of a directory extent.
// A record never crosses a sector; a length byte of zero ends the records of
// its sector. Parsing is pure and checks every length against the bytes it
// was given.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::image {

// File flags of a record.
namespace recordFlag {
inline constexpr std::uint8_t hidden = 0x01;  // the existence bit: not listed
inline constexpr std::uint8_t directory = 0x02;
inline constexpr std::uint8_t associated = 0x04;
inline constexpr std::uint8_t moreExtents = 0x80;  // the file goes on in the next record
}  // namespace recordFlag

struct DirectoryRecord {
    std::string identifier;  // as recorded: "README.TXT;1", "\0" for ".", "\1" for ".."
    std::uint8_t flags = 0;
    std::uint32_t extent = 0;  // first logical sector of the data, past any extended attribute record
    std::uint32_t size = 0;
    std::int64_t recorded = 0;  // seconds since the epoch, UTC
    bool interleaved = false;   // a file unit size or an interleave gap is recorded
};

// The smallest directory record: 33 fixed bytes and a one-byte identifier.
inline constexpr std::size_t smallestRecord = 34;

// One record at the start of `bytes`; nullopt when its lengths do not fit in
// them (shorter than the fixed part, an identifier running past its record).
std::optional<DirectoryRecord> parseDirectoryRecord(std::span<const std::uint8_t> bytes);

struct ParsedDirectory {
    std::vector<DirectoryRecord> records;  // "." and ".." included
    bool malformed = false;                // a record that does not fit, or more than allowed
};

// Every record of a directory's bytes, sector by sector, at most maxRecords.
ParsedDirectory parseDirectory(std::span<const std::uint8_t> bytes, std::size_t maxRecords);

// A 7-byte recording time (years since 1900, month, day, hour, minute,
// second, offset from GMT in 15-minute steps) as seconds since the epoch in
// UTC, the offset applied when it lies in the recorded range -48..52; 0 for
// a time not given (all zeros) or not valid.
std::int64_t recordedSeconds(std::span<const std::uint8_t, 7> time);

}  // namespace platform::image
