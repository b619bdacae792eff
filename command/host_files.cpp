/*
 * Wraps POSIX file calls and hands back plain values or DOS errors, so errno need not be read
 * outside. The calls for writing form a sequence: a descriptor from openForRedirection goes to
 * writeAll and then once to closeHostFile, which the caller owes after a successful open.
 */
#include "command/host_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace command {

HostFileInfo statHost(const std::string& hostPath) {
    struct stat status {};
    // Any failure of stat, not just a missing file, comes back as exists false; a symbolic link is
    // followed to its target.
    if (::stat(hostPath.c_str(), &status) != 0) return {};
    return HostFileInfo{
        .exists = true,
        .isDirectory = S_ISDIR(status.st_mode),
        .size = static_cast<std::uint64_t>(status.st_size),
        .modified = status.st_mtime,
    };
}

std::uint64_t freeBytesOf(const std::string& hostFolder) {
    struct statvfs volume {};
    if (::statvfs(hostFolder.c_str(), &volume) != 0) return 0;
    // f_bavail counts blocks of f_frsize bytes; both are widened first so that the product is
    // computed in 64 bits.
    return static_cast<std::uint64_t>(volume.f_bavail) * static_cast<std::uint64_t>(volume.f_frsize);
}

platform::DosError removeHostFile(const std::string& hostPath) {
    if (::unlink(hostPath.c_str()) == 0) return platform::DosError::none;
    return platform::dosErrorFromErrno(errno);
}

OpenedFile openForRedirection(const std::string& hostPath, bool append) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : O_TRUNC);
    int fd = -1;
    do {
        fd = ::open(hostPath.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return {.fd = -1, .error = platform::dosErrorFromErrno(errno)};
    return {.fd = fd};
}

platform::DosError writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return platform::dosErrorFromErrno(errno);
        }
        // Without this a write that takes nothing would be repeated forever.
        if (written == 0) return platform::DosError::diskFull;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return platform::DosError::none;
}

// An interrupted close counts as done and is not repeated, since the descriptor may already be
// released and reused.
platform::DosError closeHostFile(int fd) {
    // A failed close may report a write the file system could not keep.
    if (::close(fd) == 0 || errno == EINTR) return platform::DosError::none;
    return platform::dosErrorFromErrno(errno);
}

std::tm hostLocalTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

}  // namespace command
