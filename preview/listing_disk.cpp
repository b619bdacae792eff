/*
 * Lays one in-memory file over the inner disk. serve sets its path and bytes; open then answers a
 * read of that path with servedHandle, and the other calls tell by this handle whether to work on
 * the bytes or pass on to RegularReadsDisk. One position and one open flag serve the file, so it
 * can be open once at a time.
 */
#include "preview/listing_disk.h"

#include "preview/run_stop.h"

#include <algorithm>
#include <cstring>

namespace raken::preview {

using platform::DosError;

ListingDisk::ListingDisk(platform::Disk& inner)
    : RegularReadsDisk(inner, [](std::string_view dosPath) {
          throw PreviewFailure{std::string(dosPath) +
                               " is no regular file now: a FIFO, a device or a socket stands there, put in since "
                               "it was looked at, which a real run would wait on or read as a device"};
      }) {}

// Rewinds but leaves open_ alone: a handle still open would go on with the new bytes from their
// start.
void ListingDisk::serve(std::string dosPath, std::string bytes) {
    servedPath_ = std::move(dosPath);
    bytes_ = std::move(bytes);
    position_ = 0;
}

platform::HandleResult ListingDisk::open(std::string_view dosPath, platform::Access access) {
    // The path is compared byte for byte, so the caller must open it spelled just as it was
    // served. Opening it for writing goes to the inner disk.
    if (access != platform::Access::read || servedPath_.empty() || dosPath != servedPath_) {
        return RegularReadsDisk::open(dosPath, access);
    }
    // Where the folder is missing the run could not have made the file
    // either. Whatever stands there is never opened: it may be a FIFO.
    const platform::FileStatus there = status(dosPath);
    // A missing file is fine, as the bytes come from memory; other errors, such as a missing
    // folder, go back to the caller.
    if (there.error != DosError::none && there.error != DosError::fileNotFound) return {-1, there.error};
    if (open_) return {-1, DosError::noFreeHandle};
    open_ = true;
    position_ = 0;
    return {servedHandle, DosError::none};
}

platform::TransferResult ListingDisk::read(int handle, std::span<std::uint8_t> into) {
    if (handle != servedHandle) return RegularReadsDisk::read(handle, into);
    if (!open_) return {0, DosError::accessDenied};
    // position_ stays at or below bytes_.size(), so the subtraction cannot wrap. With 10 bytes
    // held and position 8, a read of 4 gives 2 and the next gives 0, the end of the file.
    const std::size_t count = std::min(into.size(), bytes_.size() - position_);
    if (count > 0) std::memcpy(into.data(), bytes_.data() + position_, count);
    position_ += count;
    return {count, DosError::none};
}

platform::TransferResult ListingDisk::write(int handle, std::span<const std::uint8_t> bytes) {
    if (handle == servedHandle) return {0, DosError::accessDenied};
    return RegularReadsDisk::write(handle, bytes);
}

DosError ListingDisk::seekToEnd(int handle) {
    if (handle != servedHandle) return RegularReadsDisk::seekToEnd(handle);
    position_ = bytes_.size();
    return DosError::none;
}

DosError ListingDisk::seekTo(int handle, std::uint64_t position) {
    if (handle != servedHandle) return RegularReadsDisk::seekTo(handle, position);
    // Held to the size to keep read's subtraction valid, and compared in 64 bits before the cast
    // can cut a large position.
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(position, bytes_.size()));
    return DosError::none;
}

DosError ListingDisk::close(int handle) {
    if (handle != servedHandle) return RegularReadsDisk::close(handle);
    if (!open_) return DosError::accessDenied;
    open_ = false;
    return DosError::none;
}

}  // namespace raken::preview
