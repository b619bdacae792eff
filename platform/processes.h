#pragma once
// Starting a child program, DOS style: named by a DOS path, given a command tail
// and an environment block, waited for. No host shell is ever involved.

#include "platform/dos_error.h"
#include "platform/environment.h"

#include <string_view>

namespace platform {

struct ChildResult {
    // none when the child ran; lackOfMemory when it could not be started for lack
    // of memory or processes; any other value for every other refusal.
    DosError error = DosError::none;
    int exitCode = 0;
};

class Processes {
public:
    virtual ~Processes() = default;

    // Runs the program at the full DOS path with argv[1] the command tail (the
    // text after the count byte, without the closing carriage return) and the
    // block as its environment, in the program's working directory, and waits.
    // The interrupt and quit signals are ignored while it runs.
    virtual ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                            const EnvironmentBlock& environment) = 0;
};

}  // namespace platform
