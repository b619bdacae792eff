// The start folder, the executable's folder, and the environment block and
// drive map of a run made from them.

#include "platform/start/host_start.h"

#include "platform/disk/drive_kind.h"
#include "platform/host/host_calls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace platform {

std::string hostStartFolder() {
    std::vector<char> buffer(PATH_MAX);
    // ERANGE means the buffer is too small, so it doubles: from 4096 bytes it reaches 2 MiB, and a
    // failure at that size gives up with an empty result.
    while (hostCalls().getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > 1024 * 1024) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string executableFolder(const char* programPath) {
    char resolved[PATH_MAX];
    std::string path;
    ssize_t length = hostCalls().readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (length > 0) {
        // readlink writes no closing zero, so the length it returns bounds the copy.
        path.assign(resolved, static_cast<std::size_t>(length));
    } else if (programPath != nullptr && hostCalls().realpath(programPath, resolved) != nullptr) {
        path = resolved;
    }
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // "/opt/bin/prog" gives "/opt/bin", while "/prog" gives "/" rather than an empty string, which
    // would mean unknown.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

RunStart startRun(const char* const* envp, std::string_view systemFolder) {
    RunStart start;
    start.startFolder = hostStartFolder();
    start.environment = buildEnvironmentBlock(envp, start.startFolder, systemFolder);
    // An unknown start folder leaves drives empty, which the caller takes as a refused start.
    if (!start.startFolder.empty()) start.drives = driveMapFromEnvironment(start.environment, start.startFolder);
    if (!start.drives) {
        // Told as the drive map tells a root's kind.
        const std::optional<std::string_view> driveC = findEntry(start.environment, "RAKEN_DRIVE_C");
        if (driveC && !driveC->empty()) {
            // A relative value is taken from the start folder: "disks/c" under "/home" gives
            // "/home/disks/c". An absolute value replaces it.
            const std::filesystem::path root = std::filesystem::path(start.startFolder) / *driveC;
            start.driveCIsImage = openRoot(root.string()).kind == DriveKind::discImage;
        }
    }
    return start;
}

}  // namespace platform
