#pragma once
// The checks before the first step of a run sequence: a system too old to run
// on ends silently or with its unnumbered failure; a NO87 entry only shows its
// text.

#include "platform/interfaces/environment.h"

namespace raken {
struct RunContext;
}

namespace raken::endings {

void runStartChecks(RunContext& run);

// Whether a run gets past the version checks on that system version: 2.10 and
// later (below 2 the run ends silently, 2.00 to 2.09 with the unnumbered failure).
bool systemVersionRuns(platform::DosVersion version);

}  // namespace raken::endings
