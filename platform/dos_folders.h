#pragma once
// Host folders as DOS sees them, for the folder drive and its tests: the
// naming step of a folder's entries on its own, and the host lookup of a full
// DOS path with the folder reader passed in, so that a test can count or fake
// the reads of folders. Nothing outside the host disk looks names up here.

#include "platform/dos_names.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Reads one host folder as DOS sees it; readDosDirectory is the host's.
using FolderReader = std::function<DosDirectory(const std::string& hostFolder)>;

// readDosDirectory without sizes and times: the names, aliases and which
// entries are folders, read without a stat per entry where the host allows.
// Enough for a lookup; findOnHost reads with it.
DosDirectory readDosNames(const std::string& hostFolder);

// Gives each entry (hostName set) its 8.3 name or alias and sorts the entries
// as DIR lists them. readDosDirectory does this after reading the folder.
void giveDosNames(std::vector<DosDirectoryEntry>& entries);

// An entry's DOS name as one text: "BASE.EXT", or "BASE" without extension.
std::string dosNameOf(const DosDirectoryEntry& entry);

struct HostPath {
    std::string path;  // host path; for a missing last part, folder + DOS name
    DosError error = DosError::none;
    bool exists = false;  // the last part exists on the host
};

// Finds the DOS parts of a path (below the root, without devices) under the
// host root folder. Each folder on the way is read at most once. A missing
// folder is pathNotFound; a missing last part gives fileNotFound with path set
// to where a new file of that DOS name would go; a root that is missing or no
// readable folder driveNotReady.
HostPath findOnHost(const std::string& root, const std::vector<std::string_view>& parts,
                    const FolderReader& readFolder = readDosNames);

}  // namespace platform
