#pragma once
// A cue sheet as far as a data disc needs it: the BIN file of the first data
// track, the track's sector format and where the track starts in that file.
// Parsing is pure. A sheet may hold any command (CD-TEXT, remarks, flags, or
// one this parser has never heard of): only FILE, TRACK and INDEX are read,
// every other line is passed over. A binary file is never taken for a sheet:
// a text is one only when it holds no byte 0 and names a data track with its
// start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::image {

enum class TrackMode : std::uint8_t {
    mode1Raw,     // MODE1/2352: user data at byte 16 of each raw sector
    mode2Raw,     // MODE2/2352: form 1 user data at byte 24
    mode1Cooked,  // MODE1/2048: 2048-byte sectors
};

struct CueSheet {
    std::string binName;  // as written, folders separated by '/'
    TrackMode mode = TrackMode::mode1Raw;
    std::uint32_t startFrame = 0;  // INDEX 01, 75 frames a second
};

// The longest text taken as a cue sheet; a larger file is an image itself.
inline constexpr std::size_t maxCueSheetBytes = 64 * 1024;

// Parses FILE, TRACK and INDEX of the first data track; every other line is
// passed over. Keywords in any case, names quoted or not, lines ended by LF,
// CR LF or CR, leading blanks; a byte 26 ends the text, as in any DOS text
// file. nullopt when the text holds a byte 0 or names no data track of a
// BINARY file with a well-formed INDEX 01.
std::optional<CueSheet> parseCueSheet(std::string_view text);

// The BIN's name below the cue sheet's own folder: the name as written, or,
// for a name that would leave that folder (absolute, a drive letter, ".."),
// its last part, as sheets written on other machines need.
std::string binNameBelowSheet(const std::string& binName);

// The byte offset of a frame in a file of sectors of the track's mode.
std::uint64_t trackStartByte(const CueSheet& sheet);

}  // namespace platform::image
