#pragma once
// The disk of a companion program's run, which reads regular files alone:
// every opening for reading, the text-file layer's included, goes through
// the disk's openRegular, so that a FIFO, a device node or a socket standing
// at a name, whatever its status said before, is never waited on nor read as
// a device. Such an opening is handed to notRegular, which ends what was
// being read by throwing, in the words of the program; everything else is
// the inner disk's. A reader of its own that wants the refusal back calls
// openRegular.

#include "platform/interfaces/disk.h"
#include "platform/interfaces/host.h"

#include <functional>
#include <string_view>

namespace raken::preview {

class RegularReadsDisk : public platform::Disk {
public:
    // Called with the full DOS path of an opening for reading that met no
    // regular file; expected to throw.
    using NotRegular = std::function<void(std::string_view dosPath)>;

    RegularReadsDisk(platform::Disk& inner, NotRegular notRegular)
        : inner_(inner), notRegular_(std::move(notRegular)) {}

    platform::HandleResult open(std::string_view dosPath, platform::Access access) override;
    platform::HandleResult openRegular(std::string_view dosPath) override { return inner_.openRegular(dosPath); }
    platform::HandleResult create(std::string_view dosPath) override { return inner_.create(dosPath); }
    platform::HandleResult createNew(std::string_view dosPath) override { return inner_.createNew(dosPath); }
    platform::TransferResult read(int handle, std::span<std::uint8_t> into) override {
        return inner_.read(handle, into);
    }
    platform::TransferResult write(int handle, std::span<const std::uint8_t> bytes) override {
        return inner_.write(handle, bytes);
    }
    platform::DosError seekToEnd(int handle) override { return inner_.seekToEnd(handle); }
    platform::DosError seekTo(int handle, std::uint64_t position) override { return inner_.seekTo(handle, position); }
    platform::DosError close(int handle) override { return inner_.close(handle); }
    bool isCharacterDevice(int handle) override { return inner_.isCharacterDevice(handle); }
    void setRawMode(int handle) override { inner_.setRawMode(handle); }
    bool mayReadAhead(int handle) override { return inner_.mayReadAhead(handle); }
    std::optional<std::string> currentDirectory(char drive) override { return inner_.currentDirectory(drive); }
    char currentDrive() override { return inner_.currentDrive(); }
    platform::DosDirectory list(std::string_view dosFolder) override { return inner_.list(dosFolder); }
    std::shared_ptr<const platform::DosDirectory> listNames(std::string_view dosFolder) override {
        return inner_.listNames(dosFolder);
    }
    platform::HeldFolder openFolder(std::string_view dosFolder) override { return inner_.openFolder(dosFolder); }
    platform::HandleResult openRegularIn(int folder, const platform::DosDirectoryEntry& entry) override {
        return inner_.openRegularIn(folder, entry);
    }
    platform::DosError closeFolder(int folder) override { return inner_.closeFolder(folder); }
    platform::FileStatus status(std::string_view dosPath) override { return inner_.status(dosPath); }
    std::vector<platform::DosError> remove(std::string_view dosFolder, std::span<const std::string> dosNames) override {
        return inner_.remove(dosFolder, dosNames);
    }
    platform::VolumeInfo volume(char driveLetter) override { return inner_.volume(driveLetter); }

private:
    platform::Disk& inner_;
    NotRegular notRegular_;
};

// The host with its disk replaced by another, every other service the same.
platform::Host withDisk(const platform::Host& host, platform::Disk& disk);

}  // namespace raken::preview
