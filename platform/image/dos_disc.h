#pragma once
// A disc as DOS sees it: every folder of the tree under 8.3 names, aliases
// given as on a folder drive, in DIR order, made once when the disc is opened.
// A DOS path is then found by one table lookup per part, never by reading the
// disc again.

#include "platform/image/disc.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::image {

struct DosDiscFolder {
    DosDirectory listing;                                    // entries in DIR order, or the folder's refusal
    std::vector<DiscEntry> entries;                          // the disc's entry behind each listed one
    std::unordered_map<std::string, std::size_t> byDosName;  // "NAME.EXT" -> index
};

struct DosDisc {
    OpenedDisc disc;
    std::vector<DosDiscFolder> folders;  // as DiscTree::folders
};

// Names every folder of an opened disc; a disc whose tree.error is set has no
// folders.
std::shared_ptr<const DosDisc> makeDosDisc(OpenedDisc disc);

struct DiscLookup {
    DosError error = DosError::none;
    std::uint32_t folder = 0;          // the folder holding the last part (the root for no parts)
    const DiscEntry* entry = nullptr;  // the last part's entry; null for the root
};

// Finds the DOS parts below the root ("GAMES", "CHESS.ZIP"; upper case or not).
// A folder on the way that is missing or a file is pathNotFound, a missing last
// part fileNotFound (folder then set to where it was looked for), a damaged
// folder on the way its refusal.
DiscLookup findOnDisc(const DosDisc& disc, const std::vector<std::string_view>& parts);

}  // namespace platform::image
