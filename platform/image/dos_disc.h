#pragma once
// A disc as DOS sees it: each folder read from its records when a name in it
// is first needed, named in 8.3 names and aliases as a folder drive names its
// own, in DIR order, and kept for the life of the disc, so that a folder's
// sectors are read once and a run reads only the folders on the paths it
// uses. A DOS path is then found by halving in each folder on its way.

#include "platform/image/disc.h"
#include "platform/image/disc_folder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::image {

struct DosDiscFolder {
    DosDirectory listing;           // entries in DIR order, or the folder's refusal
    std::vector<DiscPlace> places;  // the data behind each listed entry
    std::vector<DiscExtent> moreExtents;
    std::int64_t selfRecorded = 0;    // the folder's own "." record
    std::int64_t parentRecorded = 0;  // its ".." record
};

struct DosDisc {
    OpenedDisc disc;
    ReadLimits limits;
    // The folders read so far, by their directory's extent (sector, size).
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<const DosDiscFolder>> folders;
};

// The disc before any folder is read.
DosDisc makeDosDisc(OpenedDisc disc, const ReadLimits& limits = {});

struct DiscLookup {
    DosError error = DosError::none;
    const DosDiscFolder* folder = nullptr;     // the folder holding the last part (the root for no parts)
    const DosDirectoryEntry* entry = nullptr;  // the last part's entry; null for the root
    const DiscPlace* place = nullptr;          // beside entry
};

// Finds the DOS parts below the root ("GAMES", "CHESS.ZIP"; upper case or not),
// reading each folder on the way that was not read yet. A folder on the way
// that is missing or a file is pathNotFound, a missing last part fileNotFound
// (folder then set to where it was looked for), a damaged folder on the way
// (unreadable, a loop back to a folder on the path, deeper than the limit) its
// refusal.
DiscLookup findOnDisc(DosDisc& disc, const std::vector<std::string_view>& parts);

struct FolderLookup {
    DosError error = DosError::none;
    const DosDiscFolder* folder = nullptr;  // set when error is none
};

// The folder the parts name, read when first needed: as findOnDisc, a file
// at the end pathNotFound, a damaged folder its refusal.
FolderLookup folderOnDisc(DosDisc& disc, const std::vector<std::string_view>& parts);

// The data of a file entry of the folder.
DiscFile fileOf(const DosDiscFolder& folder, const DosDirectoryEntry& entry, const DiscPlace& place);

// The label DOS shows for a volume identifier: its first 11 characters,
// upper-cased (a-z only), blanks at the end removed; nullopt when nothing is
// left.
std::optional<std::string> dosVolumeLabel(std::string_view identifier);

}  // namespace platform::image
