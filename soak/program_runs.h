#pragma once
// Running one scenario's program as an operator would: the answers on a
// redirected standard input (no terminal), or typed as keys on a
// pseudo-terminal watched by a terminal emulator. Either way with a deadline:
// a program still running then is killed and counted as hung.

#include "soak/scenario.h"

#include <chrono>
#include <optional>
#include <string>

namespace raken::soak {

struct RunOutcome {
    bool hung = false;
    bool exited = false;  // ended by exit, not by a signal
    int exitCode = -1;
    std::string shown;  // standard output, or the terminal's screen at the end
    // On the pseudo-terminal only: the terminal as the program left it.
    std::optional<bool> cursorVisible;
    std::optional<bool> autowrap;
    std::string trouble;  // a question that never came, and the like
};

RunOutcome runScenario(const Scenario& scenario, RandomSource& random, const std::string& binFolder,
                       const tests::TempFolder& disc, const tests::TempFolder& work,
                       std::chrono::milliseconds deadline);

}  // namespace raken::soak
