#pragma once
// The DOS disk service: handles on files named by full DOS paths
// ("E:\GAMES\CHESS.ZIP"), read, write, seek, close, the drives' current
// directories and the device information of a handle. The host implementation
// (host_disk.h) finds the names on the host through the drive map.

#include "platform/dos_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class Access : std::uint8_t { read, write };

struct HandleResult {
    int handle = -1;
    DosError error = DosError::none;
};

struct TransferResult {
    std::size_t count = 0;
    DosError error = DosError::none;
};

class Disk {
public:
    virtual ~Disk() = default;

    // Opens an existing file or device for the given access. The path is a full
    // DOS path: drive, colon, backslash and parts in capitals.
    virtual HandleResult open(std::string_view dosPath, Access access) = 0;

    // Creates a file of length zero with normal attributes (as DOS function 3Ch),
    // opened for writing. A new file gets its DOS name in capitals on the host; a
    // name that exists under another letter case is that file, cut to length zero.
    virtual HandleResult create(std::string_view dosPath) = 0;

    virtual TransferResult read(int handle, std::span<std::uint8_t> into) = 0;

    // Writes at the handle's position. A write of zero bytes cuts the file at
    // that position, as DOS does.
    virtual TransferResult write(int handle, std::span<const std::uint8_t> bytes) = 0;

    virtual DosError seekToEnd(int handle) = 0;
    virtual DosError close(int handle) = 0;

    // Device information: whether the handle is a character device (NUL, CON).
    virtual bool isCharacterDevice(int handle) = 0;
    // Switches a character device to raw (binary) mode.
    virtual void setRawMode(int handle) = 0;

    // The drive's current directory in DOS form without the drive ("\" or
    // "\WORK\SUB"); nullopt when the drive does not exist.
    virtual std::optional<std::string> currentDirectory(char driveLetter) = 0;
    // The current drive, an upper-case letter.
    virtual char currentDrive() = 0;
};

}  // namespace platform
