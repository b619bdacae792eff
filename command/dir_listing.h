#pragma once
// The lines of a directory listing in the DOS 5 layout that the programs read.
// An entry line holds the base in columns 1-8 and the extension in 10-12, both
// blank-filled, then the size right-aligned in 13-22 (or "<DIR>"), the date
// mm-dd-yy in 24-31 and the time h:mma/p ending in column 39; a time DOS
// cannot hold is shown as the nearest one it can (platform/dos/dos_dates.h).
// Heading and total lines begin with a blank. The lines come without their
// CR LF.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace command {

// " Volume in drive E is CDROM95", or " Volume in drive E has no label" for a
// drive without one (a folder drive).
std::string volumeLine(char drive, const std::optional<std::string>& label = std::nullopt);
// " Volume Serial Number is 1A2B-3C4D"
std::string serialNumberLine(std::uint32_t serial);
// " Directory of E:\GAMES"
std::string directoryOfLine(std::string_view dosFolder);

struct ListedEntry {
    std::string_view base{};       // 1-8 characters, or "." / ".."
    std::string_view extension{};  // 0-3 characters
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::tm modified{};  // local time
};

// Room for any entry line: 39 characters, more for a size of
// more than ten digits (at most twenty) or a time no clock gives.
inline constexpr std::size_t longestEntryLine = 96;

// "CHESS12  ZIP    123456 03-15-95   2:30p", written into the buffer; gives
// its length.
std::size_t formatEntryLine(const ListedEntry& entry, std::span<char, longestEntryLine> into);
// The same line as a string.
std::string entryLine(const ListedEntry& entry);

// "       12 file(s)     123456 bytes"
std::string fileCountLine(std::uint64_t files, std::uint64_t bytes);
// "                      98765 bytes free", the number under the byte count
std::string freeBytesLine(std::uint64_t freeBytes);

}  // namespace command
