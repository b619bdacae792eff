#pragma once
// Factories of the screen and keyboard services on the host: the controlling
// terminal (/dev/tty) drawn with ECMA-48 sequences and read in raw mode, bytes
// of a redirected standard input as keys, or a virtual screen without a terminal;
// and, for a program without a screen, services that never touch the terminal.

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

// For a program that never draws a screen nor reads a key: a virtual 80x25
// screen and a keyboard without keys. The controlling terminal is never
// opened, its modes never set, no cursor query sent, standard input
// never read: a shell's terminal stays as it was whatever the program meets.
TerminalServices makeServicesWithoutTerminal(Signals& signals);

}  // namespace platform
