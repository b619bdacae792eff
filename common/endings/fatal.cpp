// The fatal path: the report line of a failure, the closing of every file, the
// key wait at the console and the end with exit code 0. The break and the
// signal endings go the same way with their own first line and status.

#include "common/endings/fatal.h"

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

[[noreturn]] void failureEnding(RunContext& run, ErrorCode code, CallSite site) {
    writeReport(run, code, site);
    if (run.ending) throw FailureDuringEnding{};
    run.ending = true;
    closeRemainingFiles(run, site);
    waitForKeyAtConsole(run);
    endRun(run, 0);
}

[[noreturn]] void breakKeyEnding(RunContext& run) {
    run.host.keyboard.discardTypeAhead();
    console::writeSystemText(run, "*Break*");
    run.ending = true;
    closeRemainingFiles(run, CallSite::here());
    waitForKeyAtConsole(run);
    endRun(run, 0);
}

[[noreturn]] void endingBySignal(RunContext& run, int signalNumber) {
    run.ending = true;
    closeRemainingFiles(run, CallSite::here());
    endRun(run, 128 + signalNumber);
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
    if (run.ending) throw FailureDuringEnding{};
    run.ending = true;
    closeRemainingFiles(run, CallSite::here());
    endRun(run, 0);
}

}  // namespace raken::endings
