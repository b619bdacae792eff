#pragma once
// Job control carried out at a safe point, never in a signal handler: the
// handlers only note a stop or a continue (signals.h), and whoever waits or
// works on (the key waits, the file operations) calls serveJobControl.

#include "platform/interfaces/screen.h"
#include "platform/interfaces/signals.h"

namespace platform {

// For a stop: the screen gives the terminal back as the user had it, the
// process stops, and once it goes on the screen takes the terminal over again
// and redraws it from its cells. For a continue alone (the process was
// stopped from outside, with the terminal still in the program's modes, which
// a shell may have changed meanwhile): the screen takes over and redraws.
// A resize alone: the screen draws everything afresh at the new size. When an
// ending signal is noted by then, the screen stays given back, for the ending
// restores it anyway. True when there was something to do.
bool serveJobControl(Signals& signals, Screen& screen);

}  // namespace platform
