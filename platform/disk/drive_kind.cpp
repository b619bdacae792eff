// Telling a mapped root's kind and making its drive.

#include "platform/disk/drive_kind.h"

#include "platform/disk/folder_drive.h"
#include "platform/disk/image_drive.h"
#include "platform/host/host_calls.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

OpenedRoot openRoot(const std::string& hostRoot) {
    OpenedRoot opened;
    opened.hostRoot = hostRoot;
    HostDescriptor descriptor(hostCalls().open(hostRoot.c_str(), O_PATH | O_CLOEXEC, 0));
    struct stat status {};
    if (!descriptor.valid() || hostCalls().fstat(descriptor.get(), &status) != 0) return opened;
    if (S_ISREG(status.st_mode)) {
        opened.kind = DriveKind::discImage;
    } else if (S_ISDIR(status.st_mode)) {
        opened.kind = DriveKind::folder;
    } else {
        return opened;
    }
    std::string realPath = realPathOf(descriptor, hostRoot);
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
    case DriveKind::discImage: return makeImageDrive(hostRoot);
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
