#pragma once
// Starting a child program, DOS style: named by a DOS path, given a command tail
// and an environment block, waited for. No host shell is ever involved.

#include "platform/interfaces/dos_error.h"
#include "platform/interfaces/environment.h"

#include <string>
#include <string_view>

namespace platform {

struct ChildResult {
    // none when the child ran; lackOfMemory when it could not be started for lack
    // of memory or processes; any other value for every other refusal.
    DosError error = DosError::none;
    int exitCode = 0;  // 128 plus the signal's number for a child a signal ended
    int endingSignal = 0;  // the signal that ended the child; 0 when it exited
};

// A child whose standard output and standard error were read into memory.
struct CapturedChild {
    ChildResult result;
    std::string output;  // all the child wrote on standard output
    std::string errors;  // all the child wrote on standard error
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

    // As run, but the child's standard output and standard error go into two
    // pipes that are read to their ends while it runs; standard input stays
    // the parent's. A tool that looks ahead of a run uses it to see what a
    // command would write without writing a file.
    virtual CapturedChild runCapturing(std::string_view dosProgramPath, std::string_view commandTail,
                                       const EnvironmentBlock& environment) = 0;
};

}  // namespace platform
