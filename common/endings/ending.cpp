#include "common/endings/ending.h"
#include "common/endings/ending_state.h"

#include "common/console/console.h"
#include "common/files/files.h"
#include "common/run/run_context.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace raken::endings {

namespace {

// The short fixed pause before the type-ahead is discarded, so that keys
// still arriving from the moment of the failure are thrown away too.
constexpr auto keyPromptPause = std::chrono::milliseconds(10);

}  // namespace

void closeRemainingFiles(RunContext& run, CallSite site) {
    while (files::anyFileOpen(run)) {
        try {
            files::closeAll(run, site);
        } catch (const FailureDuringEnding&) {
            // Reported already; the file that failed is closed, go on with the rest.
        }
    }
}

void waitForKeyAtConsole(RunContext& run) {
    if (!run.host.inputIsConsole || !run.host.outputIsConsole) return;
    console::writeSystemText(run, "\r\nHit any key to return to system");
    std::this_thread::sleep_for(keyPromptPause);
    run.host.keyboard.discardTypeAhead();
    // Any key ends the wait, and so do the end of input and an ending signal;
    // the signal then gives the status, as it would have anywhere else.
    const platform::KeyEvent key = run.host.keyboard.waitKey();
    if (key.kind == platform::KeyEvent::Kind::signalled) stateOf(run).exitStatus = 128 + run.host.signals.pending();
    console::writeSystemText(run, "\r\n");
}

void endRun(RunContext& run, int status) {
    console::restoreConsole(run);
    run.host.endProcess(status);
    std::abort();  // endProcess does not return
}

void endProgram(RunContext& run, CallSite site) {
    files::closeAll(run, site);
    endRun(run, 0);
}

}  // namespace raken::endings
