#pragma once
// The keyboard service over a redirected standard input: each byte read is the
// key that types it, one byte at a time so that nothing is read ahead of the
// program; the end of the input is a key of its own.

#include "platform/keyboard.h"
#include "platform/signals.h"

#include <memory>

namespace platform {

std::unique_ptr<Keyboard> makeRedirectedKeyboard(int descriptor, Signals& signals);

}  // namespace platform
