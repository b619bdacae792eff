#pragma once
// How a run ends when something fails: the one-line report on standard output,
// every open file closed, the key wait only at the console, and an exit status
// that tells what happened (fatal.cpp has the table). The
// break ending and the signal ending leave through the same door. The programs
// set reportEnding as their run's ending routine; the layers below reach it
// through raiseRunError, breakEnding and signalEnding (common/run/).

#include "common/endings/report_texts.h"
#include "common/run/run_ending.h"

namespace raken::endings {

// The ending routine of the programs: the report of a failure ("File not found
// in module RAKEN10  at address 4C83:012C"), "*Break*" for the break key, or
// nothing for a signal; then the closing and the end.
[[noreturn]] void reportEnding(RunContext& run, const Ending& ending);

// An unnumbered failure: reported without the module part, no key wait.
[[noreturn]] void raiseUnnumbered(RunContext& run, Unnumbered failure);

}  // namespace raken::endings
