#pragma once
// The drive map of a run: which host root each drive letter stands on, the
// current drive and its current directory. A letter that is not mapped is a
// drive that does not exist.

#include "platform/disk/drive_kind.h"
#include "platform/interfaces/environment.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DriveMap {
    std::array<std::string, 26> roots;  // host folder of A..Z; empty: not mapped
    // Each root as it was opened to make the map, for the disk to make its
    // drive from, so that a root is resolved once in a run; none in a map
    // made by hand, whose drives open their roots themselves.
    std::array<std::shared_ptr<const OpenedRoot>, 26> opened;
    char currentDrive = 'C';
    std::string currentDirectory = "\\";  // of the current drive, DOS form
};

// The drive map of a run: RAKEN_DRIVE_<L> entries of the block (RAKEN_DRIVE_C
// and RAKEN_DRIVE_Z already set by buildEnvironmentBlock), each root the one a
// parent handed over (RAKEN_OPENED_<L>, handed_drives.h) or else opened here,
// the current drive the one whose root holds startDirectory (longest match).
// nullopt when no mapped drive holds it.
std::optional<DriveMap> driveMapFromEnvironment(const EnvironmentBlock& block, std::string_view startDirectory);

}  // namespace platform
