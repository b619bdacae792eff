// A host folder read as DOS sees it: its entries listed once, each looked at
// relative to the folder's descriptor, then named by giveDosNames.

#include "platform/disk/host_folders.h"

#include "platform/dos/dos_aliases.h"
#include "platform/host/host_calls.h"
#include "platform/host/host_descriptor.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_folder.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

SpecialFile specialOfMode(mode_t mode) {
    if (S_ISFIFO(mode)) return SpecialFile::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return SpecialFile::deviceNode;
    if (S_ISSOCK(mode)) return SpecialFile::socket;
    return SpecialFile::none;
}

SpecialFile specialOfType(unsigned char direntType) {
    switch (direntType) {
    case DT_FIFO: return SpecialFile::fifo;
    case DT_CHR:
    case DT_BLK: return SpecialFile::deviceNode;
    case DT_SOCK: return SpecialFile::socket;
    default: return SpecialFile::none;
    }
}

DosDirectory readDosFolderAt(int folderDescriptor, bool withDetails, const LinkTarget& linkTarget) {
    const HostCalls& host = hostCalls();
    DosDirectory result;
    // A descriptor of its own for the reading, of the same folder.
    HostDescriptor readable(host.openat(folderDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!readable.valid()) {
        result.error = dosErrorFromErrno(errno);
        return result;
    }
    HostFolderListing listing = readHostFolder(readable.get());
    if (listing.hostErrno != 0) result.error = dosErrorFromErrno(listing.hostErrno);
    for (HostFolderEntry& found : listing.entries) {
        DosDirectoryEntry entry;
        entry.hostName = std::move(found.name);
        // A lookup needs only the names and which entries are folders, which
        // the folder's own record gives without a stat per entry on most file
        // systems; a link is always asked after.
        if (!withDetails && found.type != DT_UNKNOWN && found.type != DT_LNK) {
            entry.isDirectory = found.type == DT_DIR;
            entry.special = specialOfType(found.type);
        } else {
            struct stat status {};
            if (host.fstatat(folderDescriptor, entry.hostName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;  // gone since it was listed
            }
            if (S_ISLNK(status.st_mode) && !linkTarget(entry.hostName, status)) continue;
            entry.isDirectory = S_ISDIR(status.st_mode);
            entry.special = specialOfMode(status.st_mode);
            entry.size = entry.isDirectory ? 0 : static_cast<std::uint64_t>(status.st_size);
            entry.modified = status.st_mtime;
        }
        result.entries.push_back(std::move(entry));
    }
    giveDosNames(result.entries);
    return result;
}

namespace {

// A folder named by a host path, its links seen as what they point to and a
// dangling one as itself.
DosDirectory readFolderAtPath(const std::string& hostFolder, bool withDetails) {
    HostDescriptor folder(hostCalls().open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.valid()) return {{}, dosErrorFromErrno(errno)};
    const int descriptor = folder.get();
    LinkTarget followed = [descriptor](const std::string& hostName, struct stat& status) {
        struct stat target {};
        if (hostCalls().fstatat(descriptor, hostName.c_str(), &target, 0) == 0) status = target;
        return true;
    };
    return readDosFolderAt(descriptor, withDetails, followed);
}

}  // namespace

DosDirectory readDosDirectory(const std::string& hostFolder) { return readFolderAtPath(hostFolder, true); }

DosDirectory readDosNames(const std::string& hostFolder) { return readFolderAtPath(hostFolder, false); }

}  // namespace platform
