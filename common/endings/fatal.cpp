// The fatal path: the report line of a failure, the closing of every file, the
// key wait at the console and the end with the status of the ending. The break
// and the signal endings go the same way with their own first line and status.
//
// The exit status, so that a calling script can tell a failed run:
// - the error number of the first numbered report (all below 128); a second
//   report made while closing does not change it;
// - 1 for an unnumbered failure;
// - 130 for the break ending, as for an interrupt signal, unless a report
//   follows it while closing: then that report's number;
// - 128 plus the number for an ending signal, also one that comes during the
//   key wait after a report.
// The normal end is 0 (ending.h), a start refused before any output 1.

#include "common/endings/fatal.h"
#include "common/endings/ending_state.h"

#include "common/console/console.h"
#include "common/endings/ending.h"
#include "common/run/run_context.h"

#include <string>

namespace raken::endings {

namespace {

void writeReport(RunContext& run, ErrorCode code, CallSite site) {
    std::string line = "\r\n";
    line += errorText(code);
    line += " in module ";
    line += run.moduleName;
    line += " at address ";
    line += siteAddress(site);
    line += "\r\n";
    console::writeSystemText(run, line);
}

void writeUnnumberedReport(RunContext& run, Unnumbered failure) {
    std::string line = "\r\n";
    line += unnumberedText(failure);
    line += "\r\n";
    console::writeSystemText(run, line);
}

constexpr int breakStatus = 130;
constexpr int unnumberedStatus = 1;

// Switches the run to its ending with the status; a report made while the run
// is ending already only replaces the break ending's status, and then throws
// back to the closing loop.
void beginEnding(RunContext& run, int status) {
    if (run.ending) {
        if (stateOf(run).breakStatus) stateOf(run).exitStatus = status;
        stateOf(run).breakStatus = false;
        throw FailureDuringEnding{};
    }
    run.ending = true;
    stateOf(run).exitStatus = status;
}

[[noreturn]] void failureEnding(RunContext& run, ErrorCode code, CallSite site) {
    writeReport(run, code, site);
    beginEnding(run, static_cast<int>(code));
    closeRemainingFiles(run, site);
    waitForKeyAtConsole(run);
    endRun(run, stateOf(run).exitStatus);
}

[[noreturn]] void breakKeyEnding(RunContext& run) {
    run.host.keyboard.discardTypeAhead();
    console::writeSystemText(run, "*Break*");
    beginEnding(run, breakStatus);
    stateOf(run).breakStatus = true;
    closeRemainingFiles(run, CallSite::here());
    stateOf(run).breakStatus = false;
    waitForKeyAtConsole(run);
    endRun(run, stateOf(run).exitStatus);
}

[[noreturn]] void endingBySignal(RunContext& run, int signalNumber) {
    beginEnding(run, 128 + signalNumber);
    closeRemainingFiles(run, CallSite::here());
    endRun(run, stateOf(run).exitStatus);
}

}  // namespace

void reportEnding(RunContext& run, const Ending& ending) {
    switch (ending.kind) {
    case EndingKind::failure: failureEnding(run, ending.code, ending.site);
    case EndingKind::breakKey: breakKeyEnding(run);
    case EndingKind::signal: endingBySignal(run, ending.signalNumber);
    }
    failureEnding(run, ending.code, ending.site);
}

void raiseUnnumbered(RunContext& run, Unnumbered failure) {
    writeUnnumberedReport(run, failure);
    beginEnding(run, unnumberedStatus);
    closeRemainingFiles(run, CallSite::here());
    endRun(run, stateOf(run).exitStatus);
}

}  // namespace raken::endings
