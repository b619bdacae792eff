#pragma once
// The endings' own record in the run: the status the process ends with, fixed
// by the ending that switched the run to its ending (fatal.cpp has the
// table), and whether it is still the break ending's.

#include "common/run/run_context.h"

namespace raken::endings {

struct EndingState {
    int exitStatus = 0;
    // exitStatus is the break ending's, which a report while closing replaces.
    bool breakStatus = false;
};

// The endings' record in the run, made on first use.
inline EndingState& stateOf(RunContext& run) { return layerRecord(run.endings); }

}  // namespace raken::endings
