#pragma once
// Seams of the DOS name services beside dos_names.h: the naming step of a
// folder's entries on its own, and the host lookup with the folder reader
// passed in, so that a test can count or fake the reads of folders.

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

// findOnHost with each folder on the way read through readFolder.
HostPath findOnHost(const DriveMap& drives, std::string_view dosPath, const FolderReader& readFolder);

}  // namespace platform
