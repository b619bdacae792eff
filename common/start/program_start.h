#pragma once
// The start both programs make, in this order: --help and --version answered
// before anything else, the host platform made (or the start refused), the
// run's record with the fatal report as its ending routine, the console
// taken over, the start checks, then the program's own run.

#include "about/about.h"
#include "common/run/run_context.h"

#include <string_view>

namespace raken::start {

// Runs the program of `about` (module name as the fatal report shows it) and
// gives the process's exit status; runProgram normally ends the process
// itself, through the run's ending.
int startProgram(const about::ProgramAbout& about, std::string_view moduleName, void (*runProgram)(RunContext&),
                 int argc, char** argv, char** envp);

}  // namespace raken::start
