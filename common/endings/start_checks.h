#pragma once
// The checks before the first step of a run sequence: a system too old to run
// on ends silently or with its unnumbered failure; a NO87 entry only shows its
// text.

namespace raken {
struct RunContext;
}

namespace raken::endings {

void runStartChecks(RunContext& run);

}  // namespace raken::endings
