#pragma once
// A disc image's drive walked whole through its DOS names, as the tests of
// the image reader look at a disc: every folder and file by its path of ISO
// names from the root ("GAMES/OLD/PONG.ZIP"), each folder's refusal, each
// file's bytes read in pieces, or the refusal of reading them.

#include "platform/disk/drive.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace platform::image {

struct WalkedEntry {
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::time_t recorded = 0;
    DosError error = DosError::none;  // folders: the refusal of listing them
    std::string bytes;                // files: what reading gave, or "error N" for its refusal
    bool operator==(const WalkedEntry&) const = default;
};

using WalkedTree = std::map<std::string, WalkedEntry>;

// The tree below the root ("" stands for the root itself, its refusal only).
// Files larger than readUpTo are not read (bytes left empty).
WalkedTree walkDrive(Drive& drive, std::size_t piece = 4096, std::uint64_t readUpTo = 1 << 24);

// "error N" for a refusal, as walkDrive gives it.
std::string errorText(DosError error);

}  // namespace platform::image
