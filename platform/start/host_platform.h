#pragma once
// The host implementations of every service, made once at the start of a run
// from the process's environment, start directory and program path.

#include "platform/disk/drive_map.h"
#include "platform/interfaces/host.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class HostPlatform {
public:
    // Sets up the drive map, the environment block, the signal notes and the
    // screen and keyboard services. When no mapped drive holds the start
    // directory it writes the reason to standard error, after the program's
    // name and naming RAKEN_DRIVE_C, and returns nullptr; the caller exits
    // with its status for a refused start.
    static std::unique_ptr<HostPlatform> start(std::string_view programName, const char* programPath,
                                               const char* const* envp);

    virtual ~HostPlatform() = default;
    virtual Host& host() = 0;
    virtual const DriveMap& drives() const = 0;
};

}  // namespace platform
