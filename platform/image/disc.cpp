// Opening a disc is finding its primary volume descriptor on the track; a
// file's data are read extent by extent from the logical sectors.

#include "platform/image/disc.h"

#include <algorithm>

namespace platform::image {

OpenedDisc openDisc(OpenedTrack track, const ReadLimits& limits) {
    OpenedDisc disc;
    if (track.error != DosError::none) {
        disc.error = track.error;
        return disc;
    }
    FoundVolume found = findPrimaryVolume(track.reader, limits.maxDescriptors);
    if (found.error != DosError::none) {
        disc.error = found.error;
        return disc;
    }
    disc.reader = std::move(track.reader);
    disc.volume = std::move(found.volume);
    return disc;
}

TransferResult readDiscFile(const SectorReader& reader, const DiscFile& file, std::uint64_t offset,
                            std::span<std::uint8_t> into) {
    if (offset >= file.size) return {};
    if (file.interleaved) return {0, DosError::unknownMedium};
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), file.size - offset));
    TransferResult result;
    std::uint64_t extentStart = 0;  // the file offset where the extent begins
    for (const DiscExtent& extent : file.extents) {
        if (result.count == count) break;
        std::uint64_t at = offset + result.count;
        std::uint64_t extentEnd = extentStart + extent.size;
        if (at < extentEnd) {
            std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(extentEnd - at, count - result.count));
            std::uint64_t logical = std::uint64_t{extent.sector} * logicalSectorSize + (at - extentStart);
            result.error = readLogicalBytes(reader, logical, into.subspan(result.count, piece));
            if (result.error != DosError::none) return result;
            result.count += piece;
        }
        extentStart = extentEnd;
    }
    // A size larger than the extents hold (never so on a sound disc).
    if (result.count < count) result.error = DosError::unknownMedium;
    return result;
}

}  // namespace platform::image
