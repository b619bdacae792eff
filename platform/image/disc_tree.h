#pragma once
// The tree of a disc as DOS saw it from a CD-ROM drive: the ISO 9660 names
// without version and trailing point, the highest version of a file only, no
// hidden or associated entries, a file in several extents one file. Folders
// that cannot be read stay in the tree, marked with the refusal a listing of
// them or a lookup through them gets.

#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::image {

// One entry of a disc folder, before DOS 8.3 naming.
struct DiscEntry {
    std::string name;  // ISO 9660 name, version and trailing point removed, as recorded
    bool isDirectory = false;
    std::uint64_t size = 0;     // files: the sum of their extents
    std::int64_t recorded = 0;  // seconds since the epoch, UTC, the GMT offset applied
    std::uint32_t folder = 0;   // directories: index into DiscTree::folders
    std::uint32_t file = 0;     // files: index into DiscTree::files
};

struct DiscFolder {
    std::vector<DiscEntry> entries;  // in the order recorded; empty when error is set
    std::int64_t recorded = 0;
    DosError error = DosError::none;  // unknownMedium: the folder cannot be read
};

// One piece of a file's data: bytes from the start of a logical sector.
struct DiscExtent {
    std::uint32_t sector = 0;
    std::uint32_t size = 0;
};

struct DiscFile {
    std::vector<DiscExtent> extents;  // in file order
    std::uint64_t size = 0;           // the sum of the extents' sizes
    // Recorded interleaved (in units with gaps between them): its bytes do
    // not lie one after the other, and reading it is refused rather than
    // giving other bytes.
    bool interleaved = false;
};

struct DiscTree {
    std::string volumeLabel;
    std::uint32_t serial = 0;
    std::vector<DiscFolder> folders;  // folders[0] is the root
    std::vector<DiscFile> files;
    DosError error = DosError::none;  // the whole image unreadable
};

// The bounds of reading one tree, so that a hostile image cannot make the
// reading take long or use much memory; whatever lies beyond them is damage.
struct ReadLimits {
    std::size_t maxRecords = 200'000;                    // directory records in all
    std::uint64_t maxDirectoryBytes = 16 * 1024 * 1024;  // directory extents read in all
    std::size_t maxDepth = 64;                           // folders below the root
    std::size_t maxDescriptors = 64;                     // volume descriptors looked at
};

}  // namespace platform::image
