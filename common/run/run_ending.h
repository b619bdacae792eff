#pragma once
// How an operation ends the run before its last step: it describes the ending
// and hands it to the routine the run's context holds, which the program sets
// to the fatal report. The layers below the report fail through here, so they
// need not know how the report is made.

#include "common/run/call_site.h"
#include "common/run/error_code.h"

#include <cstdint>

namespace raken {

struct RunContext;

enum class EndingKind : std::uint8_t {
    failure,   // an operation failed: a numbered report line
    breakKey,  // Ctrl-C or Ctrl-Break while an answer was typed
    signal,    // an ending signal: hang-up, termination, quit, USR1, ALRM, ...
};

struct Ending {
    EndingKind kind = EndingKind::failure;
    ErrorCode code{};      // failure: the error number
    CallSite site{};       // failure: the call that failed
    int signalNumber = 0;  // signal: its number
};

// Ends the run as the ending says and does not return.
using EndRoutine = void (*)(RunContext& run, const Ending& ending);

// Ends the run with error `code`, failed at `site`.
[[noreturn]] void raiseRunError(RunContext& run, ErrorCode code, CallSite site);

// Ends the run for the break key during an answer.
[[noreturn]] void breakEnding(RunContext& run);

// Ends the run for an ending signal: files written out and closed, the
// terminal restored, exit 128 plus the signal number.
[[noreturn]] void signalEnding(RunContext& run, int signalNumber);

// Ends the run through signalEnding when an ending signal is pending, and
// carries out a stop or a continue noted meanwhile (the run then goes on);
// the safe points of the file operations and the command call it, and so does
// an opening, a read or a write-out that failed, since a blocked one fails
// when a signal interrupts it.
void checkSignals(RunContext& run);

}  // namespace raken
