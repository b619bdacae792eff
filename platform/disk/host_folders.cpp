// A host folder read as DOS sees it: its entries listed once, then those
// that need it looked at relative to the folder's descriptor (entry_status.h,
// a large folder's on a few threads), then named by dosNamesInOrder.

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

namespace {

// What an entry is, beside its name.
struct EntryFacts {
    bool isDirectory = false;
    SpecialFile special = SpecialFile::none;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

}  // namespace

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
    // folder is still being read; the names are kept one after the other.
    std::string names;
    std::vector<std::size_t> nameAt;
    std::vector<unsigned char> types;
    std::vector<std::size_t> looked;
    EntryLooks looks(folderDescriptor, spread);
    const int readError = readHostFolderEach(readable.get(), [&](std::string_view name, unsigned char type) {
        if (withDetails || type == DT_UNKNOWN || type == DT_LNK) {
            looked.push_back(nameAt.size());
            looks.add(name);
        }
        nameAt.push_back(names.size());
        types.push_back(type);
        names.append(name);
    });
    if (readError != 0) result.error = dosErrorFromErrno(readError);
    const std::vector<EntryStatus> statuses = looks.finish();
    nameAt.push_back(names.size());
    auto nameOf = [&names, &nameAt](std::size_t i) {
        return std::string_view(names).substr(nameAt[i], nameAt[i + 1] - nameAt[i]);
    };

    // What each entry is: from its record, or from its look, in the order
    // the folder was read; an entry gone since it was read is passed over,
    // and a link is asked after one at a time.
    const std::size_t count = types.size();
    std::vector<EntryFacts> details(count);
    std::vector<bool> left(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        details[i].isDirectory = types[i] == DT_DIR;
        details[i].special = specialOfType(types[i]);
    }
    for (std::size_t at = 0; at < looked.size(); ++at) {
        const EntryStatus& looksLike = statuses[at];
        const std::size_t i = looked[at];
        EntryFacts& entry = details[i];
        mode_t mode = looksLike.mode;
        std::uint64_t size = looksLike.size;
        std::time_t modified = looksLike.modified;
        if (looksLike.found && S_ISLNK(mode)) {
            struct stat status {};
            status.st_mode = mode;
            status.st_size = static_cast<off_t>(size);
            status.st_mtim.tv_sec = modified;
            if (linkTarget(std::string(nameOf(i)), status)) {
                mode = status.st_mode;
                size = static_cast<std::uint64_t>(status.st_size);
                modified = status.st_mtime;
            } else {
                left[i] = true;
            }
        }
        if (!looksLike.found) left[i] = true;
        if (left[i]) continue;
        entry.isDirectory = S_ISDIR(mode);
        entry.special = specialOfMode(mode);
        entry.size = entry.isDirectory ? 0 : size;
        entry.modified = modified;
    }

    // Named, and built in the order DIR lists them.
    std::vector<std::string_view> keptNames;
    std::vector<std::size_t> keptAt;
    keptNames.reserve(count);
    keptAt.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (left[i]) continue;
        keptNames.push_back(nameOf(i));
        keptAt.push_back(i);
    }
    const std::vector<DosNamed> order = dosNamesInOrder(keptNames);
    result.entries.reserve(order.size());
    for (const DosNamed& named : order) {
        const EntryFacts& facts = details[keptAt[named.index]];
        DosDirectoryEntry& entry = result.entries.emplace_back();
        entry.hostName = keptNames[named.index];
        entry.base = baseOf(named.name);
        entry.extension = extensionOf(named.name);
        entry.isDirectory = facts.isDirectory;
        entry.size = facts.size;
        entry.modified = facts.modified;
        entry.special = facts.special;
    }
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
