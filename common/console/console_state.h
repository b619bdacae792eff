#pragma once
// The console's output position and redirection flags. Rows and columns count
// from 1; column 81 means the line is full and the move to the next row waits
// for the next printable byte. The cells themselves are the screen service's.

#include "common/run/run_context.h"

#include <cstdint>

namespace raken::console {

struct ConsoleState {
    std::uint8_t row = 1;     // 1..25, in practice 1..24
    std::uint8_t column = 1;  // 1..81
    bool inputRedirected = false;
    bool outputRedirected = false;
    std::uint8_t redirectedColumn = 1;
    bool keyRowShown = false;
    bool scrollBeforeFirstWrite = false;  // the start cursor stood on row 25
};

// The console's record in the run, made on first use.
inline ConsoleState& stateOf(RunContext& run) { return layerRecord(run.console); }
inline const ConsoleState& stateOf(const RunContext& run) { return layerRecord(run.console); }

}  // namespace raken::console
