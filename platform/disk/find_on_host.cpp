// Finding the parts of a DOS path below a root folder, one part at a time, each folder read once (or its kept view
// taken) and each part matched against the DOS names of its entries (aliases included) without regard to letter case.
// The lookup only ever steps into entries it has read.

#include "platform/disk/host_folders.h"

#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"

#include <vector>

namespace platform {
namespace {

HostPath failed(DosError error) {
    HostPath result;
    result.error = error;
    return result;
}

std::string childOf(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

// A name read from the host that would step out of its folder is never followed.
bool isPlainHostName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

HostPath findOnHost(const std::vector<std::string_view>& parts, const FolderReader& readFolder) {
    if (parts.empty()) {
        HostPath result;
        result.exists = true;
        return result;
    }

    std::string folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::shared_ptr<const DosDirectory> listing = readFolder(folder);
        if (listing->error != DosError::none) {
            return failed(i == 0 ? DosError::driveNotReady : DosError::pathNotFound);
        }
        const DosDirectoryEntry* entry = entryNamed(*listing, parts[i]);
        bool last = i + 1 == parts.size();
        if (last) {
            HostPath result;
            if (entry != nullptr && isPlainHostName(entry->hostName)) {
                result.path = childOf(folder, entry->hostName);
                result.exists = true;
                result.special = entry->special;
                return result;
            }
            result.path = childOf(folder, dos::upperCased(parts[i]));
            result.error = DosError::fileNotFound;
            return result;
        }
        if (entry == nullptr || !entry->isDirectory || !isPlainHostName(entry->hostName)) {
            return failed(DosError::pathNotFound);
        }
        folder = childOf(folder, entry->hostName);
    }
    return failed(DosError::pathNotFound);
}

}  // namespace platform
