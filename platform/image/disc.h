#pragma once
// An opened disc: the data track of its image, kept open for reading, and
// its primary volume descriptor, read at opening. Nothing else is read then:
// a folder is read when a name in it is first needed (dos_disc.h), a file's
// data as it is asked for.

#include "platform/image/data_track.h"
#include "platform/image/disc_folder.h"
#include "platform/image/sector_reader.h"
#include "platform/image/volume_descriptor.h"
#include "platform/interfaces/disk.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::image {

struct OpenedDisc {
    SectorReader reader;  // file null when error is set
    PrimaryVolume volume;
    DosError error = DosError::none;  // nothing of the disc can be read
};

// The disc on an opened track: its volume descriptor found and read.
OpenedDisc openDisc(OpenedTrack track, const ReadLimits& limits = {});

// The pieces of one file's data, in file order, and its size: the sum of
// their sizes.
struct DiscFile {
    std::vector<DiscExtent> extents;
    std::uint64_t size = 0;
    bool interleaved = false;
};

// Reads up to into.size() bytes of the file from `offset`, streaming from its
// extents: the count read (0 at or past the end of the file), or the refusal
// of the first piece that cannot be read (with the count read before it).
// Data lying beyond the image's end is unknownMedium.
TransferResult readDiscFile(const SectorReader& reader, const DiscFile& file, std::uint64_t offset,
                            std::span<std::uint8_t> into);

}  // namespace platform::image
