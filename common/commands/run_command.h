#pragma once
// Running one command line through the command interpreter named by COMSPEC,
// as DOS hands a command tail, and waiting for it.

#include "common/run/call_site.h"

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::commands {

inline constexpr std::size_t commandLineLimit = 124;

// Runs "/C " + commandLine; its outcome is not examined. A line longer than
// 124 characters, or an interpreter that cannot be started, ends the run.
void runCommand(RunContext& run, std::string_view commandLine, CallSite site = CallSite::here());

struct CommandOutput {
    int exitCode = 0;
    int endingSignal = 0;  // the signal that ended the interpreter; 0 when it exited
    std::string output;  // what the interpreter wrote on standard output
    std::string errors;  // and on standard error
};

// Runs the line as runCommand does, through the same interpreter with the
// same limit and refusals, but with the interpreter's standard output and
// standard error read into memory; the console is never handed over.
CommandOutput runCommandCapturing(RunContext& run, std::string_view commandLine, CallSite site = CallSite::here());

}  // namespace raken::commands
