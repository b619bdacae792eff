#include "common/run/run_ending.h"

#include "common/run/run_context.h"
#include "platform/interfaces/job_control.h"

#include <cstdio>
#include <cstdlib>

namespace raken {

namespace {

[[noreturn]] void end(RunContext& run, const Ending& ending) {
    if (run.endRoutine != nullptr) run.endRoutine(run, ending);
    // A run without its ending routine is a program that forgot to set it.
    std::fputs("raken: a run ended without its ending routine\n", stderr);
    std::abort();
}

}  // namespace

void raiseRunError(RunContext& run, ErrorCode code, CallSite site) {
    end(run, {.kind = EndingKind::failure, .code = code, .site = site});
}

void breakEnding(RunContext& run) { end(run, {.kind = EndingKind::breakKey}); }

void signalEnding(RunContext& run, int signalNumber) {
    end(run, {.kind = EndingKind::signal, .signalNumber = signalNumber});
}

void checkSignals(RunContext& run) {
    // An ending under way closes the files anyway and ends soon; a signal
    // ending from inside its closing would close the same file twice.
    if (run.ending) return;
    if (int signalNumber = run.host.signals.pending(); signalNumber != 0) signalEnding(run, signalNumber);
    // A stop: the terminal given back, the process stopped; once it goes on,
    // the screen is drawn again and the operation goes on.
    platform::serveJobControl(run.host.signals, run.host.screen);
    if (int signalNumber = run.host.signals.pending(); signalNumber != 0) signalEnding(run, signalNumber);
}

}  // namespace raken
