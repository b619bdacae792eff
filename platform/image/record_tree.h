#pragma once
// The disc's tree read from its directory records, folder by folder from the
// root, every read bounded and checked. It gives what no other reader of the
// tree does: the existence and associated flags, the extents of each file,
// and which folders cannot be read (past the end of the image, malformed,
// looping, beyond the limits).

#include "platform/image/disc_tree.h"
#include "platform/image/sector_reader.h"
#include "platform/image/volume_descriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::image {

struct RecordTree {
    DiscTree tree;  // label, serial, folders and files; error unset
    // Each folder's path from the root ("" for the root, "GAMES/OLD"), and each
    // entry's identifier as recorded, so that other readers' entries can be
    // matched with these.
    std::vector<std::string> folderPaths;
    std::vector<std::vector<std::string>> identifiers;
    std::uint64_t directoryBytes = 0;  // directory extents read in all
    bool damaged = false;              // some folder could not be read
};

// Reads every folder reachable from the volume's root within the limits.
RecordTree readRecordTree(const SectorReader& reader, const PrimaryVolume& volume, const ReadLimits& limits);

struct IsoName {
    std::string name;           // without version and trailing point
    std::uint32_t version = 0;  // 0 when none is recorded
};

// A recorded identifier as DOS lists it ("README.TXT;2" -> README.TXT,
// version 2; "README.;1" -> README); nullopt for one no folder can list: empty,
// "." or "..", or holding a control character, '/' or '\'.
std::optional<IsoName> isoNameOf(const std::string& identifier);

}  // namespace platform::image
