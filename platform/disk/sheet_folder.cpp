// A name is opened for reading beneath the folder without waiting, as the
// folder drive opens a file that must be regular: a FIFO or a device that
// stands there is seen by fstat and closed at once. The image file reads
// by offset only, so the descriptor may stay non-blocking.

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

// The folder of the sheet's real path, when it holds the sheet itself.
std::optional<SealedRoot> folderHolding(const image::ImageFile& sheet, const std::string& hostPath) {
    std::string realPath = realPathOf(sheet.descriptor, hostPath);
    std::size_t slash = realPath.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    SealedRoot folder;
    // A real path's folder is real already: its own path names it.
    folder.realPath = slash == 0 ? "/" : realPath.substr(0, slash);
    folder.descriptor = HostDescriptor(hostCalls().open(folder.realPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    struct stat inFolder {};
    std::string name = realPath.substr(slash + 1);
    if (!folder.descriptor.valid() ||
        hostCalls().fstatat(folder.descriptor.get(), name.c_str(), &inFolder, AT_SYMLINK_NOFOLLOW) != 0 ||
        inFolder.st_dev != sheet.device || inFolder.st_ino != sheet.inode) {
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
    Beneath opened = openBeneath(folder, name, O_RDONLY | O_NONBLOCK);
    // A socket, or a device without its driver, cannot be opened at all.
    if (!opened.descriptor.valid())
        return refused(opened.error == ENXIO ? DosError::unknownMedium : refusalOf(opened.error));
    // imageFileOn takes the descriptor and refuses anything but a regular file.
    return image::imageFileOn(opened.descriptor.release());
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
