#pragma once
// Host folders as DOS sees them, for the folder drive and its tests: a folder
// read once with every entry under its 8.3 name (platform/dos/dos_aliases.h), and the host
// lookup of a full DOS path with the folder reader passed in, so that a test
// can count or fake the reads of folders. Nothing outside the disk looks
// names up here.

#include "platform/disk/entry_status.h"
#include "platform/interfaces/disk.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>

namespace platform {

// What a link in a folder stands for: sets the status of its target and
// gives true, or gives false when the link is no part of the listing.
using LinkTarget = std::function<bool(const std::string& hostName, struct stat& status)>;

// What kind of special file a host mode, or a folder record's type, names.
SpecialFile specialOfMode(mode_t mode);
SpecialFile specialOfType(unsigned char direntType);

// Reads the folder open on a descriptor (O_PATH will do) as DOS sees it, each
// entry looked at relative to that descriptor (a large folder's spread over
// threads as spread says) and each link through linkTarget, one at a time in
// the order the folder was read; an entry gone before it was looked at is
// left out. Without details only the names, which entries are folders and
// which are special files are sure.
DosDirectory readDosFolderAt(int folderDescriptor, bool withDetails, const LinkTarget& linkTarget,
                             const StatSpread& spread = {});

// Reads one host folder once: every entry with its 8.3 name or alias, sorted
// as DIR lists them (base, then extension, each as a blank-filled field).
DosDirectory readDosDirectory(const std::string& hostFolder);

// readDosDirectory without sizes and times: the names, aliases and which
// entries are folders, read without a stat per entry where the host allows.
// Enough for a lookup; findOnHost reads with it.
DosDirectory readDosNames(const std::string& hostFolder);

// One folder as DOS sees it, named by its host path relative to the root of
// the lookup ("" for the root, "games/sub"): a fresh read, or a view kept
// since (folder_views.h), shared rather than copied.
using FolderReader = std::function<std::shared_ptr<const DosDirectory>(const std::string& relative)>;

struct HostPath {
    std::string path;  // relative to the root; for a missing last part, folder + DOS name
    DosError error = DosError::none;
    bool exists = false;  // the last part exists on the host
    SpecialFile special = SpecialFile::none;  // of the last part, as its folder's view has it
};

// Finds the DOS parts of a path (below the root, without devices), each
// folder on the way read once through readFolder, and gives the host path
// relative to the root. A missing folder is pathNotFound; a missing last part
// gives fileNotFound with path set to where a new file of that DOS name would
// go; a root that cannot be read driveNotReady.
HostPath findOnHost(const std::vector<std::string_view>& parts, const FolderReader& readFolder);

}  // namespace platform
