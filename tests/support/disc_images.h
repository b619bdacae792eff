#pragma once
// Disc images made at test time. An ISO 9660 image of a host folder is made by
// Debian's genisoimage or xorriso in one of several flavours; a BIN copy in
// raw 2352-byte sectors (mode 1 or mode 2 form 1) with its cue sheet is made
// from an ISO here; and a small image whose directory records are written byte
// by byte holds what the tools never write (versions, hidden and associated
// entries, several extents, damage).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace raken::tests {

enum class IsoTool : std::uint8_t { genisoimage, xorriso };

// One way of making an ISO of a folder.
struct IsoFlavour {
    const char* name;  // for test names: letters, digits and underscores
    IsoTool tool = IsoTool::genisoimage;
    int level = 1;  // ISO 9660 interchange level 1, 2 or 3
    bool joliet = false;
    bool rockRidge = false;
};

// The flavours every reader of images is tried on: levels 1-3, with and
// without Joliet and Rock Ridge, from both tools.
const std::vector<IsoFlavour>& isoFlavours();

// The program name of the tool, as found on PATH.
const char* toolProgram(IsoTool tool);

// Whether a program of that name is found on PATH.
bool toolOnPath(const std::string& program);

struct MadeImage {
    bool made = false;
    bool toolMissing = false;  // the tool is not installed: a test skips
    std::string message;       // what went wrong, the tool's own output
};

// Makes an ISO of the host folder, with the volume identifier given, at
// isoPath. Fixed dates are not forced: the tree's own modification times are
// recorded, in the local time of the tool's time zone (timeZone, "TZ=...",
// when given) with its offset from GMT (genisoimage; xorriso records GMT).
MadeImage makeIso(const std::string& folder, const IsoFlavour& flavour, const std::string& volumeId,
                  const std::string& isoPath, const std::string& timeZone = {});

enum class RawMode : std::uint8_t { mode1, mode2Form1 };

// Writes a copy of a cooked image in raw 2352-byte sectors: sync header,
// address and mode byte, (for mode 2 the subheader), the 2048 data bytes,
// zeros where error codes would be. pregapSectors raw sectors of zeros stand
// before the track, as in a BIN whose track starts later (INDEX 01 not 0).
void writeRawCopy(const std::string& isoPath, const std::string& binPath, RawMode mode,
                  std::uint32_t pregapSectors = 0);

// A cue sheet naming binName with one data track in the mode, INDEX 01 at the
// frame where the track starts.
std::string cueSheetText(const std::string& binName, RawMode mode, std::uint32_t startFrame = 0);

// The recording time of a hand-made record: years since 1900, month, day,
// hour, minute, second, offset from GMT in 15-minute steps.
using RecordedTime = std::array<std::uint8_t, 7>;

// File flags of a directory record.
namespace recordFlags {
inline constexpr std::uint8_t hidden = 0x01;
inline constexpr std::uint8_t directory = 0x02;
inline constexpr std::uint8_t associated = 0x04;
inline constexpr std::uint8_t moreExtents = 0x80;
}  // namespace recordFlags

// One directory record as written: identifier as recorded ("A.TXT;1").
struct HandmadeRecord {
    std::string identifier;
    std::uint8_t flags = 0;
    std::uint32_t extent = 0;  // logical sector
    std::uint32_t size = 0;
    RecordedTime recorded{95, 6, 15, 12, 30, 0, 0};
    std::uint8_t interleaveUnit = 0;  // sectors per unit and per gap of an interleaved file; 0: not
};

// A directory at its extent; "." and ".." are written before its records.
// The root's record in the volume descriptor has the default time.
struct HandmadeDirectory {
    std::uint32_t extent = 0;
    std::uint32_t parentExtent = 0;
    std::vector<HandmadeRecord> records;
    std::uint32_t sectors = 1;                             // the directory's recorded size in sectors
    RecordedTime selfRecorded{95, 6, 15, 12, 30, 0, 0};    // its "." record
    RecordedTime parentRecorded{95, 6, 15, 12, 30, 0, 0};  // its ".." record
};

// Bytes placed at a logical sector (file contents).
struct HandmadeData {
    std::uint32_t sector = 0;
    std::string bytes;
};

// A small image: the primary volume descriptor at sector 16, the terminator
// at 17, directories[0] the root, directories and data wherever they say.
struct HandmadeDisc {
    std::string volumeId = "HANDMADE";
    std::vector<HandmadeDirectory> directories;
    std::vector<HandmadeData> data;
    std::uint32_t volumeSectors = 0;  // 0: as many as the image holds
};

// The image's bytes, its length a whole number of sectors.
std::string handmadeIsoBytes(const HandmadeDisc& disc);

// A disc of many directory records, made cheaply: `folders` folders D000,
// D001, ... below the root, each of `files` empty files F0000.ZIP,
// F0001.ZIP, ..., their directories as large as their records need. With
// 210 folders of 1,000 files it holds 210,000 files in 10 MB of image.
HandmadeDisc manyRecordsDisc(std::uint32_t folders, std::uint32_t files);

// The 2048-byte sector size of cooked images.
inline constexpr std::uint32_t isoSectorSize = 2048;

}  // namespace raken::tests
