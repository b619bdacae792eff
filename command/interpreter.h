#pragma once
// One run of the interpreter on one command line: the line is read, its output
// redirection made (before anything else is checked, so that a listing from an
// earlier run never survives a failed command), then the built-in command run.

#include "command/session.h"

#include <string_view>

namespace command {

// The exit status: 0 after a command that could run, 1 otherwise.
int runCommandLine(Session& session, std::string_view commandLine);

}  // namespace command
