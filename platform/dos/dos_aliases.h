#pragma once
// How DOS sees the names of one folder, whatever medium holds it: a host
// name that already is a valid 8.3 name in capitals, any other under an alias
// (LONGFI~1.ZIP), numbered in the byte order of the folder's own names, and
// the entries sorted as DIR lists them. The folder drive, the image drive and
// the memory drive all name their folders here.

#include "platform/interfaces/disk.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A host name's own 8.3 form (capitals), or nullopt when it has none and
// needs an alias.
std::optional<std::string> dosFormOf(std::string_view hostName);

// Gives each entry (hostName set) its 8.3 name or alias and sorts the entries
// as DIR lists them. A folder drive does this after reading the folder.
void giveDosNames(std::vector<DosDirectoryEntry>& entries);

// Sorts entries that have their DOS names into the order DIR lists them in:
// by the name blank-filled to 8 and 3 characters.
void sortInListingOrder(std::vector<DosDirectoryEntry>& entries);

// The entry of a folder in DIR order that a DOS name ("CHESS.ZIP", any letter
// case) names, found by halving, or nullptr. DOS names in a folder are unique.
const DosDirectoryEntry* entryNamed(const DosDirectory& folder, std::string_view dosName);

// An entry's DOS name as one text: "BASE.EXT", or "BASE" without extension.
std::string dosNameOf(const DosDirectoryEntry& entry);

}  // namespace platform
