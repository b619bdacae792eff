// A host folder read as DOS sees it: its entries listed once, each looked at
// relative to the folder's descriptor, then named by giveDosNames.

#include "platform/disk/host_folders.h"

#include "platform/dos/dos_aliases.h"
#include "platform/host/host_errors.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

DosDirectory readDosFolderAt(int folderDescriptor, bool withDetails, const LinkTarget& linkTarget) {
    DosDirectory result;
    // A descriptor of its own for the reading, of the same folder.
    int readable = openat(folderDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = readable < 0 ? nullptr : fdopendir(readable);
    if (folder == nullptr) {
        result.error = dosErrorFromErrno(errno);
        if (readable >= 0) close(readable);
        return result;
    }
    for (;;) {
        errno = 0;
        const dirent* found = readdir(folder);
        if (found == nullptr) {
            if (errno != 0) result.error = dosErrorFromErrno(errno);
            break;
        }
        std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;
        DosDirectoryEntry entry;
        entry.hostName = std::string(name);
        // A lookup needs only the names and which entries are folders, which
        // the folder's own record gives without a stat per entry on most file
        // systems; a link is always asked after.
        if (!withDetails && found->d_type != DT_UNKNOWN && found->d_type != DT_LNK) {
            entry.isDirectory = found->d_type == DT_DIR;
        } else {
            struct stat status {};
            if (fstatat(folderDescriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;  // gone since it was listed
            }
            if (S_ISLNK(status.st_mode) && !linkTarget(entry.hostName, status)) continue;
            entry.isDirectory = S_ISDIR(status.st_mode);
            entry.size = entry.isDirectory ? 0 : static_cast<std::uint64_t>(status.st_size);
            entry.modified = status.st_mtime;
        }
        result.entries.push_back(std::move(entry));
    }
    closedir(folder);
    giveDosNames(result.entries);
    return result;
}

namespace {

// A folder named by a host path, its links seen as what they point to and a
// dangling one as itself.
DosDirectory readHostFolder(const std::string& hostFolder, bool withDetails) {
    int descriptor = open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return {{}, dosErrorFromErrno(errno)};
    LinkTarget followed = [descriptor](const std::string& hostName, struct stat& status) {
        struct stat target {};
        if (fstatat(descriptor, hostName.c_str(), &target, 0) == 0) status = target;
        return true;
    };
    DosDirectory listing = readDosFolderAt(descriptor, withDetails, followed);
    close(descriptor);
    return listing;
}

}  // namespace

DosDirectory readDosDirectory(const std::string& hostFolder) { return readHostFolder(hostFolder, true); }

DosDirectory readDosNames(const std::string& hostFolder) { return readHostFolder(hostFolder, false); }

}  // namespace platform
