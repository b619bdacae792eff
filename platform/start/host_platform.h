#pragma once
// The host implementations of every service, made once at the start of a run
// from the process's environment, start directory and program path.

#include "platform/disk/drive_map.h"
#include "platform/interfaces/host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What a program does with the controlling terminal. A program with a screen
// takes it over for its screen and keys; a program that only writes lines to
// its standard streams (the companions) never opens it at all: its screen is
// a virtual one nobody sees, and it has no keys.
enum class TerminalUse : std::uint8_t { screenAndKeys, none };

class HostPlatform {
public:
    // Sets up the drive map, the environment block, the signal notes and the
    // screen and keyboard services the terminal use asks for. When no mapped drive holds the start
    // directory it writes the reason to standard error, after the program's
    // name and naming RAKEN_DRIVE_C, and returns nullptr; the caller exits
    // with its status for a refused start.
    static std::unique_ptr<HostPlatform> start(std::string_view programName, const char* programPath,
                                               const char* const* envp, TerminalUse terminal);

    virtual ~HostPlatform() = default;
    virtual Host& host() = 0;
    virtual const DriveMap& drives() const = 0;
};

}  // namespace platform
