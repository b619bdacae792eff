#pragma once
// The keyboard service on a terminal in raw mode: bytes read from the terminal
// (first those typed ahead of a cursor position report) go through the key
// decoder; a key wait also wakes for a signal: it ends for an ending signal
// and carries out job control with the screen's help, then waits on.

#include "platform/interfaces/keyboard.h"
#include "platform/interfaces/screen.h"
#include "platform/interfaces/signals.h"
#include "platform/terminal/terminal_control.h"

#include <chrono>
#include <memory>

namespace platform {

// How long the keyboard waits for the rest of a sequence before it takes ESC
// as the Esc key.
inline constexpr std::chrono::milliseconds escapeTimeout{50};

std::unique_ptr<Keyboard> makeTerminalKeyboard(std::shared_ptr<TerminalControl> control, Signals& signals,
                                               Screen& screen);

}  // namespace platform
