#pragma once
// Where a run starts on the host, found the same way by the programs
// (HostPlatform) and by COMMAND.COM: the folder it was started in, the folder
// that holds its executable, and the environment block and drive map made
// from them.

#include "platform/disk/drive_map.h"
#include "platform/interfaces/environment.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder the process was started in; empty when the host cannot tell
// (the folder was removed, or its path is too long to ask for).
std::string hostStartFolder();

// The folder that holds the running executable (from /proc/self/exe, else the
// program path made absolute); empty when neither tells.
std::string executableFolder(const char* programPath);

struct RunStart {
    std::string startFolder;  // empty when unknown
    EnvironmentBlock environment;
    std::optional<DriveMap> drives;  // nullopt when no mapped drive holds the start folder
    // Without drives: drive C: is mapped to a disc image, which can never be
    // the current drive, so the refusal can say why.
    bool driveCIsImage = false;
};

// The start of a run: the start folder, the environment block of the host
// entries (envp) with the start additions, systemFolder the default of drive
// Z, and the drive map made from the block.
RunStart startRun(const char* const* envp, std::string_view systemFolder);

}  // namespace platform
