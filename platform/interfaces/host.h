#pragma once
// The bundle of DOS-shaped services a run uses, passed explicitly. The programs
// get host implementations from HostPlatform (platform/start/host_platform.h); tests put
// stand-ins in (platform/testing/).

#include "platform/interfaces/disk.h"
#include "platform/interfaces/environment.h"
#include "platform/interfaces/keyboard.h"
#include "platform/interfaces/processes.h"
#include "platform/interfaces/screen.h"
#include "platform/interfaces/signals.h"
#include "platform/interfaces/standard_output.h"

#include <functional>

namespace platform {

struct Host {
    Disk& disk;
    Processes& processes;
    Screen& screen;
    Keyboard& keyboard;
    StandardOutput& standardOutput;
    Signals& signals;
    EnvironmentBlock environment;
    DosVersion version;
    bool inputIsConsole = true;   // standard input is the terminal
    bool outputIsConsole = true;  // standard output is the terminal
    // Ends the process with the status; tests put in one that throws.
    std::function<void(int status)> endProcess;
};

}  // namespace platform
