#pragma once
// A cue sheet as far as a data disc needs it: the BIN file of the first data
// track, the track's sector format and where the track starts in that file.
// Parsing is pure; a text is a cue sheet only when every line is one of the
// sheet's commands, so that a binary file is never taken for one.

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

// Parses FILE, TRACK and INDEX of the first data track; other commands of a
// cue sheet are passed over. Keywords in any case, names quoted or not, LF or
// CR LF lines, leading blanks. nullopt when the text is no cue sheet or names
// no data track with an INDEX 01.
std::optional<CueSheet> parseCueSheet(std::string_view text);

// The host path of the BIN: a relative name below the cue sheet's folder; a
// name that would leave it (absolute, a drive letter, "..") is taken by its
// last part, as sheets written on other machines need.
std::string binPathBeside(const std::string& cuePath, const std::string& binName);

// The byte offset of a frame in a file of sectors of the track's mode.
std::uint64_t trackStartByte(const CueSheet& sheet);

}  // namespace platform::image
