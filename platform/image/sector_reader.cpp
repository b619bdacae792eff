// Raw sectors carry a 12-byte sync pattern (00, ten FF, 00), a three-byte
// address and a mode byte before the user data; mode 2 form 1 adds an 8-byte
// subheader. The error-correction bytes behind the data are never read.

#include "platform/image/sector_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform::image {
namespace {

// Maps logical byte offsets of a data track onto file offsets, for cooked and raw images alike.
// findLayout probes sector 16 and returns a SectorLayout, which the caller stores in a
// SectorReader beside the file; readLogicalBytes and logicalSize then work from that reader. Both
// probing and reading go through fileOffsetOf, so the sector arithmetic lives in one place. No
// state is kept between calls.
constexpr std::uint32_t descriptorSector = 16;
// Logical offsets beyond this cannot come from a disc (2^32 sectors of 2048).
constexpr std::uint64_t largestLogicalOffset = std::uint64_t{1} << 44;
// Raw sectors read in one host read when a range spans many of them.
constexpr std::uint32_t rawSectorsPerRead = 32;

// Byte 0, the descriptor's type, is read but not compared, so a descriptor of any type counts. A
// failed read means no.
bool holdsDescriptorId(const ImageFile& file, std::uint64_t dataAt) {
    std::array<std::uint8_t, 6> head{};
    if (readImageBytes(file, dataAt, head) != DosError::none) return false;
    return std::memcmp(head.data() + 1, "CD001", 5) == 0;
}

std::optional<std::uint32_t> rawDataOffset(const ImageFile& file, std::uint64_t sectorAt) {
    std::array<std::uint8_t, 16> header{};
    if (readImageBytes(file, sectorAt, header) != DosError::none) return std::nullopt;
    static const std::array<std::uint8_t, 12> sync{0x00, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                   0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    if (!std::equal(sync.begin(), sync.end(), header.begin())) return std::nullopt;
    // The data follows sync, address and mode: 12 + 3 + 1 = 16.
    if (header[15] == 1) return 16;
    // The subheader adds 8 to the 16. The form is not looked at here; findLayout confirms the
    // offset by finding the descriptor there.
    if (header[15] == 2) return 24;
    return std::nullopt;
}

std::uint64_t fileOffsetOf(const SectorLayout& layout, std::uint64_t sector, std::uint32_t within) {
    return layout.trackStart + sector * layout.sectorSize + layout.dataOffset + within;
}

}  // namespace

std::optional<SectorLayout> findLayout(const ImageFile& file, std::uint64_t trackStart) {
    SectorLayout cooked{trackStart, logicalSectorSize, 0};
    if (holdsDescriptorId(file, fileOffsetOf(cooked, descriptorSector, 0))) return cooked;
    std::uint64_t rawAt = trackStart + std::uint64_t{descriptorSector} * rawSectorSize;
    std::optional<std::uint32_t> dataOffset = rawDataOffset(file, rawAt);
    if (dataOffset && holdsDescriptorId(file, rawAt + *dataOffset)) {
        // The offset seen in sector 16 is taken for every sector of the track.
        return SectorLayout{trackStart, rawSectorSize, *dataOffset};
    }
    return std::nullopt;
}

DosError readLogicalBytes(const SectorReader& reader, std::uint64_t offset, std::span<std::uint8_t> into) {
    // Bounding both values keeps the sums below from wrapping in 64 bits.
    if (offset > largestLogicalOffset || into.size() > largestLogicalOffset) return DosError::unknownMedium;
    // An empty read may stand exactly at the end of the data, but not beyond it.
    if (into.empty()) return offset <= logicalSize(reader) ? DosError::none : DosError::unknownMedium;
    const SectorLayout& layout = reader.layout;
    if (layout.sectorSize == logicalSectorSize) {
        return readImageBytes(*reader.file, layout.trackStart + offset, into);
    }
    // Raw sectors: the whole span of sectors is checked first, then read in runs.
    std::uint64_t first = offset / logicalSectorSize;
    // One past the last sector, rounded up: offset 2000 with 100 bytes gives first 0 and last 4147
    // / 2048 = 2.
    std::uint64_t last = (offset + into.size() + logicalSectorSize - 1) / logicalSectorSize;
    // The span ends with the last sector's user data, so a file cut right behind that data still
    // passes.
    std::uint64_t spanEnd = fileOffsetOf(layout, last - 1, 0) + logicalSectorSize;
    if (!insideImage(*reader.file, fileOffsetOf(layout, first, 0), spanEnd - fileOffsetOf(layout, first, 0))) {
        return DosError::unknownMedium;
    }
    std::vector<std::uint8_t> run;
    std::size_t done = 0;
    for (std::uint64_t sector = first; sector < last;) {
        std::uint64_t count = std::min<std::uint64_t>(last - sector, rawSectorsPerRead);
        // A run starts at user data and ends at user data: 32 raw sectors take 31 * 2352 + 2048 =
        // 74960 bytes.
        run.resize(static_cast<std::size_t>((count - 1) * layout.sectorSize + logicalSectorSize));
        DosError error = readImageBytes(*reader.file, fileOffsetOf(layout, sector, 0), run);
        if (error != DosError::none) return error;
        for (std::uint64_t i = 0; i < count; ++i, ++sector) {
            // Only the first sector can start midway. Offset 2000 with 100 bytes copies 48 bytes
            // from 2000, then 52 from 0.
            std::uint32_t within = sector == first ? static_cast<std::uint32_t>(offset % logicalSectorSize) : 0;
            std::size_t piece = std::min<std::size_t>(logicalSectorSize - within, into.size() - done);
            std::memcpy(into.data() + done, run.data() + i * layout.sectorSize + within, piece);
            done += piece;
        }
    }
    return DosError::none;
}

std::uint64_t logicalSize(const SectorReader& reader) {
    const SectorLayout& layout = reader.layout;
    std::uint64_t size = reader.file->size;
    // Also keeps the unsigned subtraction below from wrapping.
    if (size <= layout.trackStart) return 0;
    std::uint64_t track = size - layout.trackStart;
    if (layout.sectorSize == logicalSectorSize) return track;
    std::uint64_t whole = track / layout.sectorSize;
    // A cut last sector counts once its data is complete: in mode 1, from 16 + 2048 = 2064 bytes
    // on.
    bool lastHoldsData = track % layout.sectorSize >= layout.dataOffset + logicalSectorSize;
    return (whole + (lastHoldsData ? 1 : 0)) * logicalSectorSize;
}

}  // namespace platform::image
