#pragma once
// The keyboard service over a redirected standard input: each byte read is the
// key that types it, one byte at a time so that nothing is read ahead of the
// program; the end of the input is a key of its own. A key wait wakes for a
// signal as on the terminal: an ending signal wins over the end of the input,
// and job control is carried out with the screen's help.

#include "platform/interfaces/keyboard.h"
#include "platform/interfaces/screen.h"
#include "platform/interfaces/signals.h"

#include <memory>

namespace platform {

std::unique_ptr<Keyboard> makeRedirectedKeyboard(int descriptor, Signals& signals, Screen& screen);

}  // namespace platform
