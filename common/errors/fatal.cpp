// The fatal path: the report line of a failure, the closing of every file, the
// key wait at the console and the end with exit code 0. The break and the
// signal endings go the same way with their own first line and status.

#include "common/errors/fatal.h"

#include "common/console/console.h"
#include "common/errors/ending.h"
#include "common/run_context.h"

#include <string>

namespace raken::errors {

namespace {

void writeReport(RunContext& run, int code, CallSite site) {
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

}  // namespace

void raiseRunError(RunContext& run, int code, CallSite site) {
    writeReport(run, code, site);
    if (run.ending) throw FailureDuringEnding{};
    run.ending = true;
    closeRemainingFiles(run, site);
    waitForKeyAtConsole(run);
    endRun(run, 0);
}

void raiseUnnumbered(RunContext& run, Unnumbered failure) {
    writeUnnumberedReport(run, failure);
    if (run.ending) throw FailureDuringEnding{};
    run.ending = true;
    closeRemainingFiles(run, CallSite::here());
    endRun(run, 0);
}

void breakEnding(RunContext& run) {
    run.host.keyboard.discardTypeAhead();
    console::writeSystemText(run, "*Break*");
    run.ending = true;
    closeRemainingFiles(run, CallSite::here());
    waitForKeyAtConsole(run);
    endRun(run, 0);
}

void signalEnding(RunContext& run, int signalNumber) {
    run.ending = true;
    closeRemainingFiles(run, CallSite::here());
    endRun(run, 128 + signalNumber);
}

void checkSignals(RunContext& run) {
    // An ending under way closes the files anyway and ends soon; a signal
    // ending from inside its closing would close the same file twice.
    if (run.ending) return;
    if (int signalNumber = run.host.signals.pending(); signalNumber != 0) signalEnding(run, signalNumber);
}

}  // namespace raken::errors
