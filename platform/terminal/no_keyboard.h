#pragma once
// The keyboard service of a program that never reads keys (one without a
// screen): no key ever comes, and nothing is read, not even standard input.
// A key wait ends at once, as a redirected input at its end does; an ending
// signal noted by then wins over it.

#include "platform/interfaces/keyboard.h"
#include "platform/interfaces/signals.h"

#include <memory>

namespace platform {

std::unique_ptr<Keyboard> makeNoKeyboard(Signals& signals);

}  // namespace platform
