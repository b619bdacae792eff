#pragma once
// How a run ends when something fails: the one-line report on standard output,
// every open file closed, the key wait only at the console, exit code 0. The
// break ending and the signal ending leave through the same door.

#include "common/errors/call_site.h"
#include "common/errors/run_error.h"

#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::errors {

// Reports error `code` as failed at `site`, closes all files, waits for a key
// when both standard input and output are the console, and ends with exit 0.
[[noreturn]] void raiseRunError(RunContext& run, int code, CallSite site);

// An unnumbered failure: reported without the module part, no key wait.
[[noreturn]] void raiseUnnumbered(RunContext& run, Unnumbered failure);

// The break key during an answer: "*Break*" where the output stands, then the
// ending of a report.
[[noreturn]] void breakEnding(RunContext& run);

// A hang-up or termination signal: files written out and closed, terminal
// restored, exit with 128 plus the signal number, no key wait.
[[noreturn]] void signalEnding(RunContext& run, int signalNumber);

// Ends the run through signalEnding when a signal is pending; the safe points
// of the file operations and the command call it.
void checkSignals(RunContext& run);

// The start checks, before the first step of a run sequence: the system
// version and the NO87 entry.
void runStartChecks(RunContext& run);

}  // namespace raken::errors
