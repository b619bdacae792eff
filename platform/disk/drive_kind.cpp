// Telling a mapped root's kind and making its drive. A root is opened as a
// path first, which opens nothing (a FIFO does not wait, a device does not
// act), and only a regular file is opened again for reading, checked to be
// the same file.

#include "platform/disk/drive_kind.h"

#include "platform/disk/folder_drive.h"
#include "platform/disk/image_drive.h"
#include "platform/host/host_calls.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// The image file of a root whose path was found a regular file.
void openImage(OpenedRoot& opened, const struct stat& seen) {
    int descriptor = hostCalls().open(opened.hostRoot.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (descriptor < 0) {
        opened.imageError = image::imageOpeningError(errno);
        return;
    }
    image::OpenedImageFile file = image::imageFileOn(descriptor);
    if (file.error == DosError::none && (file.file->device != static_cast<std::uint64_t>(seen.st_dev) ||
                                         file.file->inode != static_cast<std::uint64_t>(seen.st_ino))) {
        file = {nullptr, DosError::driveNotReady};  // replaced between the two openings
    }
    opened.image = std::move(file.file);
    opened.imageError = file.error;
}

}  // namespace

DriveKind driveKindOf(mode_t mode) {
    if (S_ISREG(mode)) return DriveKind::discImage;
    if (S_ISDIR(mode)) return DriveKind::folder;
    return DriveKind::notReady;
}

OpenedRoot openRoot(const std::string& hostRoot) {
    OpenedRoot opened;
    opened.hostRoot = hostRoot;
    HostDescriptor descriptor(hostCalls().open(hostRoot.c_str(), O_PATH | O_CLOEXEC, 0));
    struct stat status {};
    if (!descriptor.valid() || hostCalls().fstat(descriptor.get(), &status) != 0) return opened;
    const DriveKind kind = driveKindOf(status.st_mode);
    if (kind == DriveKind::discImage) {
        opened.kind = kind;
        openImage(opened, status);
        return opened;
    }
    if (kind != DriveKind::folder) return opened;
    opened.kind = kind;
    std::string realPath = realPathOf(descriptor.get(), hostRoot);
    if (realPath.empty()) return opened;
    opened.sealed.descriptor = std::move(descriptor);
    opened.sealed.realPath = std::move(realPath);
    return opened;
}

std::unique_ptr<Drive> makeDriveOf(const std::string& hostRoot, std::shared_ptr<const OpenedRoot> opened) {
    // A root that was not ready when the map was made is looked at afresh.
    if (opened == nullptr || opened->hostRoot != hostRoot || opened->kind == DriveKind::notReady) {
        opened = std::make_shared<OpenedRoot>(openRoot(hostRoot));
    }
    switch (opened->kind) {
    case DriveKind::discImage: return makeImageDrive(std::move(opened));
    case DriveKind::folder:
        if (opened->sealed.descriptor.valid()) {
            return makeFolderDrive(hostRoot, std::shared_ptr<const SealedRoot>(opened, &opened->sealed));
        }
        break;
    case DriveKind::notReady: break;
    }
    return makeFolderDrive(hostRoot);
}

}  // namespace platform
