#pragma once
// The screen service drawn on a real terminal with ECMA-48 sequences: the PC
// screen in the top-left 80 columns and 25 rows of the normal screen (never the
// alternate one, so that what the program leaves stays), autowrap off while
// the program owns the terminal, rows 1-24 as the scrolling region, every
// glyph placed explicitly. Output is gathered and sent in one write on flush,
// and also at a write into the cells once 100 ms have passed since it was
// last sent, so that a long pass shows what it writes as it goes.

#include "platform/host/host_clock.h"
#include "platform/interfaces/screen.h"
#include "platform/terminal/terminal_control.h"

#include <memory>

namespace platform {

// How long the screen waits for the terminal to report its cursor.
inline constexpr std::chrono::milliseconds cursorReportDeadline{200};

// How long gathered output may wait for a flush while the cells are written.
inline constexpr std::chrono::milliseconds timedSendInterval{100};

std::unique_ptr<Screen> makeTerminalScreen(std::shared_ptr<TerminalControl> control,
                                           MonotonicClock clock = hostMonotonicNow);

}  // namespace platform
