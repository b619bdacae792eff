// A name is opened as a path beneath the folder first, which opens nothing,
// and only a regular file is opened again for reading, beneath the folder
// again and checked to be the same file.

#include "platform/disk/sheet_folder.h"

#include "platform/disk/sealed_root.h"
#include "platform/dos/dos_characters.h"
#include "platform/host/host_calls.h"
#include "platform/host/host_folder.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

using image::OpenedImageFile;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder of the sheet's real path, when it holds the sheet itself.
std::optional<SealedRoot> folderHolding(const image::ImageFile& sheet, const std::string& hostPath) {
    std::string realPath = realPathOf(sheet.descriptor, hostPath);
    std::size_t slash = realPath.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    SealedRoot folder;
    if (openSealedRoot(slash == 0 ? "/" : realPath.substr(0, slash), folder) != 0) return std::nullopt;
    struct stat inFolder {};
    struct stat opened {};
    std::string name = realPath.substr(slash + 1);
    if (hostCalls().fstatat(folder.descriptor.get(), name.c_str(), &inFolder, AT_SYMLINK_NOFOLLOW) != 0 ||
        hostCalls().fstat(sheet.descriptor, &opened) != 0 || !sameFile(inFolder, opened)) {
        return std::nullopt;
    }
    return folder;
}

DosError refusalOf(int error) {
    // A name leading out of the folder is not in it.
    return error == EXDEV ? DosError::driveNotReady : image::imageOpeningError(error);
}

OpenedImageFile refused(DosError error) { return {nullptr, error}; }

OpenedImageFile openRegularBeneath(const SealedRoot& folder, const std::string& name) {
    Beneath path = openBeneath(folder, name, O_PATH);
    if (!path.descriptor.valid()) return refused(refusalOf(path.error));
    struct stat seen {};
    if (hostCalls().fstat(path.descriptor.get(), &seen) != 0) return refused(refusalOf(errno));
    if (!S_ISREG(seen.st_mode)) return refused(DosError::unknownMedium);
    Beneath readable = openBeneath(folder, name, O_RDONLY | O_NONBLOCK);
    if (!readable.descriptor.valid()) return refused(refusalOf(readable.error));
    struct stat opened {};
    if (hostCalls().fstat(readable.descriptor.get(), &opened) != 0) return refused(refusalOf(errno));
    if (!sameFile(seen, opened)) return refused(DosError::driveNotReady);  // replaced in between
    return image::imageFileOn(readable.descriptor.release());
}

// The name's last part as the folder holds it in another letter case.
std::optional<std::string> sameNameIgnoringCase(const SealedRoot& folder, const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : name.substr(0, slash);
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    Beneath listed = openBeneath(folder, parent, O_RDONLY | O_DIRECTORY);
    if (!listed.descriptor.valid()) return std::nullopt;
    for (const HostFolderEntry& entry : readHostFolder(listed.descriptor.get()).entries) {
        if (dos::equalIgnoringCase(entry.name, last)) return beneathChild(parent, entry.name);
    }
    return std::nullopt;
}

}  // namespace

image::OpenBelowSheet openerBelowSheet(std::shared_ptr<const image::ImageFile> sheet, std::string hostPath) {
    struct Found {
        std::optional<SealedRoot> folder;
        bool looked = false;
    };
    auto found = std::make_shared<Found>();
    return [sheet = std::move(sheet), hostPath = std::move(hostPath), found](const std::string& name) {
        if (!found->looked) {
            found->folder = folderHolding(*sheet, hostPath);
            found->looked = true;
        }
        if (!found->folder) return refused(DosError::driveNotReady);
        OpenedImageFile exact = openRegularBeneath(*found->folder, name);
        if (exact.error != DosError::driveNotReady) return exact;
        std::optional<std::string> other = sameNameIgnoringCase(*found->folder, name);
        return other ? openRegularBeneath(*found->folder, *other) : exact;
    };
}

}  // namespace platform
