#pragma once
// An opened disc image file on the host, read by absolute byte offset. Every
// read is checked against the file's size as found at opening, so nothing
// outside the image file is ever asked of the host; host errors become DOS
// refusals through the platform's one errno table.

#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::image {

// Owns the descriptor; shared by the readers that need the file.
struct ImageFile {
    int descriptor = -1;
    std::uint64_t size = 0;
    // Which host file it is, as its opening found it.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();
};

struct OpenedImageFile {
    std::shared_ptr<ImageFile> file;  // null when error is set
    DosError error = DosError::none;
};

// Opens a regular file for reading. A missing or unreadable file is a drive
// that is not ready; anything but a regular file (a folder, a FIFO, a device)
// is no disc image: unknownMedium. Never blocks on a FIFO.
OpenedImageFile openImageFile(const std::string& hostPath);

// The image file on a descriptor opened for reading, which it takes over
// (closed with the file, or at once when it is refused): anything but a
// regular file is unknownMedium.
OpenedImageFile imageFileOn(int descriptor);

// The refusal of an opening of an image file that failed with the errno:
// what keeps it from being found or read at all is a drive that is not ready.
DosError imageOpeningError(int hostErrno);

// Fills `into` from byte `offset` of the file. A range that does not lie wholly
// inside the file is unknownMedium without any host read; a host failure is
// its DOS refusal; a file that became shorter since opening is unknownMedium.
DosError readImageBytes(const ImageFile& file, std::uint64_t offset, std::span<std::uint8_t> into);

// Whether the range lies wholly inside the file.
bool insideImage(const ImageFile& file, std::uint64_t offset, std::uint64_t length);

}  // namespace platform::image
