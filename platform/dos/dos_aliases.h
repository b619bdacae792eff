#pragma once
// How DOS sees the names of one folder, whatever medium holds it: a host
// name that already is a valid 8.3 name in capitals, any other under an alias
// (LONGFI~1.ZIP), numbered in the byte order of the folder's own names, and
// the entries sorted as DIR lists them. The folder drive, the image drive and
// the memory drive all name their folders here.

#include "platform/interfaces/disk.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A DOS name as the eleven bytes DIR orders by (the base blank-filled to
// eight, the extension to three), packed so that the order of the numbers is
// the byte order of the bytes: the base in high, first byte uppermost; the
// extension in the upper three bytes of low.
struct DosNameKey {
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    auto operator<=>(const DosNameKey&) const = default;
};

// The key of a base and extension (in any letter case), each cut to its field.
DosNameKey dosNameKey(std::string_view base, std::string_view extension);
// A key's base and extension, in capitals, without their filling blanks.
std::string baseOf(const DosNameKey& key);
std::string extensionOf(const DosNameKey& key);

// One host name of a folder under its DOS name, at its place in DIR order.
struct DosNamed {
    DosNameKey name;
    std::uint32_t index = 0;  // the host name's place among those given
};

// Gives each host name of one folder (none twice) its 8.3 name or alias, in
// the order DIR lists them; a name that gets none (its stem's numbers all
// given) is left out. The drives build their listings from this.
std::vector<DosNamed> dosNamesInOrder(std::span<const std::string_view> hostNames);

// A host name's own 8.3 form (capitals), or nullopt when it has none and
// needs an alias.
std::optional<std::string> dosFormOf(std::string_view hostName);

// Gives each entry (hostName set) its 8.3 name or alias and sorts the entries
// as DIR lists them (dosNamesInOrder on their host names); gives back that
// order, each entry's index its place before, for a caller that keeps more
// beside each entry.
std::vector<DosNamed> giveDosNames(std::vector<DosDirectoryEntry>& entries);

// Sorts entries that have their DOS names into the order DIR lists them in:
// by the name blank-filled to 8 and 3 characters.
void sortInListingOrder(std::vector<DosDirectoryEntry>& entries);

// The entry of a folder in DIR order that a DOS name ("CHESS.ZIP", any letter
// case) names, found by halving, or nullptr. DOS names in a folder are unique.
const DosDirectoryEntry* entryNamed(const DosDirectory& folder, std::string_view dosName);

// An entry's DOS name as one text: "BASE.EXT", or "BASE" without extension.
std::string dosNameOf(const DosDirectoryEntry& entry);

}  // namespace platform
