#pragma once
// The steps every ending of a run shares, and the normal end. While a run is
// ending, a failure (the disk full while the login script is written out) only
// adds its report line: the ending routine then throws FailureDuringEnding,
// which the closing loop below catches before it goes on with the files still
// open. Only the endings set run.ending, and nothing but that loop can fail
// while it is set, so the exception never leaves the loop.

#include "common/run/call_site.h"

namespace raken {
struct RunContext;
}

namespace raken::endings {

// Thrown by the ending routine once the run is ending, after its report line
// is written.
struct FailureDuringEnding {};

// Closes every open file as closeAll does; a failure while one file is closed
// has freed that file's number, so the loop always comes to an end. Such a
// failure is reported at `site`, the call whose failure began the ending.
void closeRemainingFiles(RunContext& run, CallSite site);

// The prompt and the key wait, when both standard input and output are the
// console.
void waitForKeyAtConsole(RunContext& run);

// Terminal back as found, then the process ends with the status.
[[noreturn]] void endRun(RunContext& run, int status);

// Ends the run normally: files closed, cursor and terminal given back, exit 0.
[[noreturn]] void endProgram(RunContext& run, CallSite site = CallSite::here());

}  // namespace raken::endings
