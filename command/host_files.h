#pragma once
// The interpreter's edge to the host file system: the few POSIX calls it makes
// on host paths that the DOS names service has already found below a mapped
// drive. Host errors become DOS refusals through the platform's one table.

#include "platform/dos_error.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace command {

struct HostFileInfo {
    bool exists = false;
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

HostFileInfo statHost(const std::string& hostPath);

// The bytes free to an ordinary user on the file system of the folder; 0 when
// it cannot be asked.
std::uint64_t freeBytesOf(const std::string& hostFolder);

platform::DosError removeHostFile(const std::string& hostPath);

struct OpenedFile {
    int fd = -1;
    platform::DosError error = platform::DosError::none;
};

// Opens a redirection target for writing: an existing file is cut to length
// zero (or appended to), a missing one is made.
OpenedFile openForRedirection(const std::string& hostPath, bool append);

// Writes all bytes, going on after short writes and interruptions.
platform::DosError writeAll(int fd, std::string_view bytes);

platform::DosError closeHostFile(int fd);

// Local time of the host (its TZ), the production form of the listing clock.
std::tm hostLocalTime(std::time_t when);

}  // namespace command
