// A host folder read as DOS sees it: its entries listed once, then those
// that need it looked at relative to the folder's descriptor (entry_status.h,
// a large folder's on a few threads), then named by giveDosNames.

#include "platform/disk/host_folders.h"

#include "platform/disk/entry_status.h"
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

DosDirectory readDosFolderAt(int folderDescriptor, bool withDetails, const LinkTarget& linkTarget,
                             const StatSpread& spread) {
    DosDirectory result;
    // A descriptor of its own for the reading, of the same folder.
    HostDescriptor readable(hostCalls().openat(folderDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!readable.valid()) {
        result.error = dosErrorFromErrno(errno);
        return result;
    }
    // A lookup needs only the names and which entries are folders, which
    // the folder's own record gives without a look at each entry on most
    // file systems; a link is always looked at. The looks begin while the
    // folder is still being read.
    std::vector<DosDirectoryEntry> listed;
    std::vector<std::size_t> looked;
    EntryLooks looks(folderDescriptor, spread);
    const int readError = readHostFolderEach(readable.get(), [&](std::string_view name, unsigned char type) {
        DosDirectoryEntry& entry = listed.emplace_back();
        entry.hostName = name;
        if (withDetails || type == DT_UNKNOWN || type == DT_LNK) {
            looked.push_back(listed.size() - 1);
            looks.add(name);
        } else {
            entry.isDirectory = type == DT_DIR;
            entry.special = specialOfType(type);
        }
    });
    if (readError != 0) result.error = dosErrorFromErrno(readError);
    const std::vector<EntryStatus> statuses = looks.finish();

    // In the order the folder was read: an entry gone since it was read is
    // passed over, and a link is asked after one at a time.
    std::vector<bool> left(listed.size(), false);
    for (std::size_t at = 0; at < looked.size(); ++at) {
        const EntryStatus& looksLike = statuses[at];
        DosDirectoryEntry& entry = listed[looked[at]];
        struct stat status {};
        status.st_mode = looksLike.mode;
        status.st_size = static_cast<off_t>(looksLike.size);
        status.st_mtim.tv_sec = looksLike.modified;
        if (!looksLike.found || (S_ISLNK(status.st_mode) && !linkTarget(entry.hostName, status))) {
            left[looked[at]] = true;
            continue;
        }
        entry.isDirectory = S_ISDIR(status.st_mode);
        entry.special = specialOfMode(status.st_mode);
        entry.size = entry.isDirectory ? 0 : static_cast<std::uint64_t>(status.st_size);
        entry.modified = status.st_mtime;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (left[i]) continue;
        if (kept != i) listed[kept] = std::move(listed[i]);
        ++kept;
    }
    listed.resize(kept);
    result.entries = std::move(listed);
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
