#pragma once
// The signal service on the host: handlers that only take note, and the
// self-pipe that wakes a key wait.

#include "platform/interfaces/signals.h"

#include <memory>

namespace platform {

// Installs the handlers for hang-up, termination, interrupt and quit (the
// ending signals) and for stop and continue (job control), and ignores
// SIGPIPE and SIGXFSZ; the handlers only take note.
std::unique_ptr<Signals> makeHostSignals();

}  // namespace platform
