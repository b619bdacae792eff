// The checks before a program's first step: a system too old to run on ends
// silently or with its unnumbered failure; a NO87 entry only shows its text.

#include "common/endings/start_checks.h"
#include "common/console/console.h"
#include "common/endings/ending.h"
#include "common/endings/ending_state.h"
#include "common/endings/fatal.h"
#include "common/run/run_context.h"
#include "platform/interfaces/environment.h"

#include <string>

namespace raken::endings {

void runStartChecks(RunContext& run) {
    const platform::DosVersion version = run.host.version;
    if (version.major < 2) {
        // Nothing is shown, as such a system shows nothing; the status tells
        // a calling script that the run never started.
        run.ending = true;
        stateOf(run).exitStatus = 1;
        endRun(run, stateOf(run).exitStatus);
    }
    if (auto value = platform::findEntry(run.host.environment, "NO87")) {
        std::string_view text = *value;
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (!text.empty()) console::writeSystemText(run, std::string(text) + "\r\n");
    }
    if (!systemVersionRuns(version)) raiseUnnumbered(run, Unnumbered::requiresDos210);
}

bool systemVersionRuns(platform::DosVersion version) {
    return version.major > 2 || (version.major == 2 && version.minor >= 10);
}

}  // namespace raken::endings
