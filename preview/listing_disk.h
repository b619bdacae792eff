#pragma once
// The disk as the preview's run sees it: the host disk, except that the
// listing file's full DOS path stands for the listing the interpreter wrote
// into a pipe. The listing is then read through the programs' own text-file
// reading, byte for byte as a run reads the file it would have made, and no
// file is written. Every other opening for reading, the loggers' own
// included, takes regular files alone (the disk's openRegular): a FIFO, a
// device node or a socket put at a name after its status was asked ends the
// preview at once, with a PreviewFailure that names it, instead of waiting
// for a writer or reading a device.

#include "preview/regular_reads_disk.h"

#include <string>

namespace raken::preview {

class ListingDisk : public RegularReadsDisk {
public:
    explicit ListingDisk(platform::Disk& inner);

    // From now on dosPath, opened for reading, gives these bytes. Its folder
    // must still exist on the inner disk, as the run's file would need it;
    // what stands at dosPath itself is never opened.
    void serve(std::string dosPath, std::string bytes);

    platform::HandleResult open(std::string_view dosPath, platform::Access access) override;
    platform::HandleResult openRegular(std::string_view dosPath) override { return open(dosPath, platform::Access::read); }
    platform::TransferResult read(int handle, std::span<std::uint8_t> into) override;
    platform::TransferResult write(int handle, std::span<const std::uint8_t> bytes) override;
    platform::DosError seekToEnd(int handle) override;
    platform::DosError seekTo(int handle, std::uint64_t position) override;
    platform::DosError close(int handle) override;
    bool isCharacterDevice(int handle) override {
        return handle != servedHandle && RegularReadsDisk::isCharacterDevice(handle);
    }
    void setRawMode(int handle) override {
        if (handle != servedHandle) RegularReadsDisk::setRawMode(handle);
    }
    // The served listing is in memory: any read of it is answered at once.
    bool mayReadAhead(int handle) override {
        return handle == servedHandle || RegularReadsDisk::mayReadAhead(handle);
    }

    // Far above the handles the host disk gives (lowest free from 5).
    static constexpr int servedHandle = 4000;

private:
    std::string servedPath_;
    std::string bytes_;
    std::size_t position_ = 0;
    bool open_ = false;
};

}  // namespace raken::preview
