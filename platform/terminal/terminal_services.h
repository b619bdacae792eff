#pragma once
// Factories of the screen and keyboard services on the host: the controlling
// terminal (/dev/tty) drawn with ECMA-48 sequences and read in raw mode, bytes
// of a redirected standard input as keys, or a virtual screen without a terminal.

#include "platform/interfaces/keyboard.h"
#include "platform/interfaces/screen.h"
#include "platform/interfaces/signals.h"

#include <memory>

namespace platform {

struct TerminalServices {
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Keyboard> keyboard;
};

// The screen is /dev/tty when the process has one, else a virtual 80x25
// screen. Keys come from the terminal when standard input is one, else from
// standard input one byte at a time. Signals wake a key wait.
TerminalServices makeTerminalServices(bool inputIsTerminal, Signals& signals);

}  // namespace platform
