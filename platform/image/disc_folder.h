#pragma once
// One folder of a disc read from its directory records, as DOS saw it from a
// CD-ROM drive: the ISO 9660 names without version and trailing point, the
// highest version of a file only, no hidden or associated entries, a file in
// several extents one file of their summed size. A folder is read on its own,
// when a name in it is first needed, so that what a run costs grows with the
// folders it uses, never with the disc.

#include "platform/image/sector_reader.h"
#include "platform/interfaces/disk.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::image {

// A piece of data from the start of a logical sector: a file's extent, or a
// directory's.
struct DiscExtent {
    std::uint32_t sector = 0;
    std::uint32_t size = 0;
    bool operator==(const DiscExtent&) const = default;
};

// Where the data of one entry lie. A file recorded in several extents keeps
// its first here and the others in its folder's moreExtents.
struct DiscPlace {
    DiscExtent extent;  // directories: the directory itself; files: the first extent
    std::uint32_t moreAt = 0;
    std::uint32_t moreCount = 0;
    // Recorded interleaved (in units with gaps between them): its bytes do
    // not lie one after the other, and reading it is refused rather than
    // giving other bytes.
    bool interleaved = false;
};

// A folder as its records give it. Every entry's size is the one its own
// records hold, so names that share one extent (hard links) each keep theirs.
struct DiscFolder {
    // In the order recorded: hostName the ISO name; kind, size, and the
    // recorded time in seconds since the epoch, UTC, the GMT offset applied.
    // No DOS names yet.
    std::vector<DosDirectoryEntry> entries;
    std::vector<DiscPlace> places;        // one beside each entry
    std::vector<DiscExtent> moreExtents;  // the second and later extents of files
    // Each entry by its ISO name, while versions are settled: once they are,
    // the names are unique in the folder.
    std::unordered_map<std::string, std::uint32_t> byName;
    std::int64_t selfRecorded = 0;    // the folder's own "." record
    std::int64_t parentRecorded = 0;  // its ".." record
    DosError error = DosError::none;  // unknownMedium and no entries: the folder cannot be read
};

// The bounds of reading, so that a hostile image cannot make one folder cost
// much; whatever lies beyond them is damage. They never refuse a sound disc:
// a folder of a dual-layer DVD filled with 2 KiB files holds about 4.07
// million records, a single-layer one about 2.24 million.
struct ReadLimits {
    std::size_t maxFolderRecords = std::size_t{1} << 22;  // 4,194,304 records in one folder, "." and ".." included
    std::size_t maxDepth = 64;                            // folders below the root
    std::size_t maxDescriptors = 64;                      // volume descriptors looked at
};

// Reads the folder recorded at the extent, in pieces, each sector once.
// Damage (an extent beyond the image, of size zero, a record that does not
// fit, a chain of extents broken, more records than the limit) leaves the
// folder empty with unknownMedium, or the host's refusal of a read.
DiscFolder readDiscFolder(const SectorReader& reader, DiscExtent directory, const ReadLimits& limits);

struct IsoName {
    std::string name;           // without version and trailing point
    std::uint32_t version = 0;  // 0 when none is recorded
};

// A recorded identifier as DOS lists it ("README.TXT;2" -> README.TXT,
// version 2; "README.;1" -> README); nullopt for one no folder can list: empty,
// "." or "..", or holding a control character, '/' or '\'.
std::optional<IsoName> isoNameOf(const std::string& identifier);

}  // namespace platform::image
