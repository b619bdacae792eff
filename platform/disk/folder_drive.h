#pragma once
// The drive of a host folder, sealed at its root: every lookup, listing,
// opening, creation and removal happens beneath the opened root
// (sealed_root.h), and lookups take the folder views kept for the run
// (folder_views.h).

#include "platform/disk/drive.h"
#include "platform/disk/sealed_root.h"

#include <memory>
#include <string>

namespace platform {

// The drive of a host folder; hostRoot is the folder as mapped, opened by the
// drive itself, or already opened (and shared with the drive map).
std::unique_ptr<Drive> makeFolderDrive(const std::string& hostRoot);
std::unique_ptr<Drive> makeFolderDrive(const std::string& hostRoot, std::shared_ptr<const SealedRoot> opened);

}  // namespace platform
