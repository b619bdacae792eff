// Opening a disc is the track, the volume, the tree from the directory
// records, then libarchive's listing of the same tree where the records found
// it sound: libarchive's ISO 9660 reader refuses a whole image for any damage
// in it, so a damaged image keeps the records' tree, its sound folders
// usable. Where libarchive cannot be loaded the records' tree stands alone.

#include "platform/image/disc.h"

#include "platform/image/archive_listing.h"
#include "platform/image/data_track.h"
#include "platform/image/record_tree.h"
#include "platform/image/volume_descriptor.h"

#include <algorithm>

namespace platform::image {
namespace {

// libarchive reads the descriptors and the directories, and a little more as
// it looks ahead; this much beyond the directories' bytes is allowed.
constexpr std::uint64_t archiveReadSlack = 1024 * 1024;

}  // namespace

OpenedDisc openDisc(const std::string& hostPath, const ReadLimits& limits) {
    OpenedDisc disc;
    OpenedTrack track = openDataTrack(hostPath);
    if (track.error != DosError::none) {
        disc.tree.error = track.error;
        return disc;
    }
    FoundVolume found = findPrimaryVolume(track.reader, limits.maxDescriptors);
    if (found.error != DosError::none) {
        disc.tree.error = found.error;
        return disc;
    }
    RecordTree records = readRecordTree(track.reader, found.volume, limits);
    if (!records.damaged) {
        // Loaded here, at the first disc a process opens, not at its start.
        libarchive::ArchiveLibrary library;
        ArchiveListing listing =
            listWithArchive(library, track.reader, records.directoryBytes + archiveReadSlack, limits.maxRecords);
        applyArchiveListing(records, listing);
    }
    disc.reader = std::move(track.reader);
    disc.tree = std::move(records.tree);
    return disc;
}

TransferResult readDiscFile(const OpenedDisc& disc, std::uint32_t file, std::uint64_t offset,
                            std::span<std::uint8_t> into) {
    if (disc.tree.error != DosError::none) return {0, disc.tree.error};
    if (file >= disc.tree.files.size()) return {0, DosError::fileNotFound};
    const DiscFile& wanted = disc.tree.files[file];
    if (offset >= wanted.size) return {};
    if (wanted.interleaved) return {0, DosError::unknownMedium};
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), wanted.size - offset));
    TransferResult result;
    std::uint64_t extentStart = 0;  // the file offset where the extent begins
    for (const DiscExtent& extent : wanted.extents) {
        if (result.count == count) break;
        std::uint64_t at = offset + result.count;
        std::uint64_t extentEnd = extentStart + extent.size;
        if (at < extentEnd) {
            std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(extentEnd - at, count - result.count));
            std::uint64_t logical = std::uint64_t{extent.sector} * logicalSectorSize + (at - extentStart);
            result.error = readLogicalBytes(disc.reader, logical, into.subspan(result.count, piece));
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
