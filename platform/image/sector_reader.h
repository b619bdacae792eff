#pragma once
// Logical 2048-byte sectors of a data track, wherever they lie in the image
// file: cooked 2048-byte sectors, or raw 2352-byte sectors with the user data
// at byte 16 (mode 1) or 24 (mode 2 form 1). The layout is found from the
// volume descriptor "CD001" at logical sector 16, by content alone.

#include "platform/image/image_file.h"
#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace platform::image {

inline constexpr std::uint32_t logicalSectorSize = 2048;
inline constexpr std::uint32_t rawSectorSize = 2352;

struct SectorLayout {
    std::uint64_t trackStart = 0;  // byte of the file where logical sector 0 begins
    std::uint32_t sectorSize = logicalSectorSize;
    std::uint32_t dataOffset = 0;  // where the user data lies in each sector
};

struct SectorReader {
    std::shared_ptr<const ImageFile> file;
    SectorLayout layout;
};

// The layout whose logical sector 16 holds a volume descriptor, tried cooked,
// then raw by the 12-byte sync header and the mode byte; nullopt when none
// holds one.
std::optional<SectorLayout> findLayout(const ImageFile& file, std::uint64_t trackStart);

// Fills `into` from logical byte `offset` of the track, across sectors. Bytes
// that lie outside the image file are unknownMedium, and nothing is read.
DosError readLogicalBytes(const SectorReader& reader, std::uint64_t offset, std::span<std::uint8_t> into);

// The number of logical bytes the file holds: whole sectors of a raw track,
// every byte of a cooked one.
std::uint64_t logicalSize(const SectorReader& reader);

}  // namespace platform::image
