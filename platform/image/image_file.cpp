// Disc image files on host descriptors. The descriptor is opened close-on-exec
// and without blocking (a FIFO named as an image must not hang the opening);
// reads go through the platform's one read helper for offsets, which loops on
// EINTR and short reads and leaves the descriptor's position alone, so that
// every open file of the disc reads the one descriptor without seeking it.

#include "platform/image/image_file.h"

#include "platform/host/host_calls.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_transfer.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::image {

// Opening the image is finding the drive.
DosError imageOpeningError(int hostErrno) {
    switch (hostErrno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EACCES:
    case EPERM: return DosError::driveNotReady;
    default: return dosErrorFromErrno(hostErrno);
    }
}

ImageFile::~ImageFile() {
    if (descriptor >= 0) hostCalls().close(descriptor);
}

OpenedImageFile openImageFile(const std::string& hostPath) {
    int descriptor = hostCalls().open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (descriptor < 0) return {nullptr, imageOpeningError(errno)};
    return imageFileOn(descriptor);
}

OpenedImageFile imageFileOn(int descriptor) {
    auto file = std::make_shared<ImageFile>();
    file->descriptor = descriptor;
    struct stat status {};
    if (hostCalls().fstat(descriptor, &status) != 0) return {nullptr, dosErrorFromErrno(errno)};
    if (!S_ISREG(status.st_mode)) return {nullptr, DosError::unknownMedium};
    file->size = static_cast<std::uint64_t>(status.st_size);
    file->device = static_cast<std::uint64_t>(status.st_dev);
    file->inode = static_cast<std::uint64_t>(status.st_ino);
    return {file, DosError::none};
}

bool insideImage(const ImageFile& file, std::uint64_t offset, std::uint64_t length) {
    return offset <= file.size && length <= file.size - offset;
}

DosError readImageBytes(const ImageFile& file, std::uint64_t offset, std::span<std::uint8_t> into) {
    if (!insideImage(file, offset, into.size())) return DosError::unknownMedium;
    if (into.empty()) return DosError::none;
    HostTransfer done = readFullyAt(file.descriptor, offset, into);
    if (done.hostErrno != 0) return dosErrorFromErrno(done.hostErrno);
    return done.count == into.size() ? DosError::none : DosError::unknownMedium;
}

}  // namespace platform::image
