#pragma once
// An opened disc image: the image file, kept open for reading file data, and
// the tree read from it once at opening. Nothing on the disc is read again
// to list a folder or look up a name; only file data is read later, in place.

#include "platform/image/disc_tree.h"
#include "platform/image/sector_reader.h"
#include "platform/interfaces/disk.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform::image {

struct OpenedDisc {
    SectorReader reader;  // file null when tree.error is set
    DiscTree tree;
};

// Opens the image file (ISO, BIN or cue sheet, told apart by content), reads
// its primary volume descriptor and its tree once. A damaged folder is marked
// in the tree; tree.error is set only when nothing of the disc can be read.
OpenedDisc openDisc(const std::string& hostPath, const ReadLimits& limits = {});

// Reads up to into.size() bytes of file `file` from `offset`, streaming from
// its extents: the count read (0 at or past the end of the file), or the
// refusal of the first piece that cannot be read (with the count read before
// it). Data lying beyond the image's end is unknownMedium.
TransferResult readDiscFile(const OpenedDisc& disc, std::uint32_t file, std::uint64_t offset,
                            std::span<std::uint8_t> into);

}  // namespace platform::image
