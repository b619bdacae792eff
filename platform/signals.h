#pragma once
// The host signals that end a run: hang-up, termination, and the interrupt while
// the terminal is not in raw mode. The handlers only note the signal; the run
// looks at the note at its safe points (file operations, key waits, after a child).

namespace platform {

class Signals {
public:
    virtual ~Signals() = default;
    // The number of the first ending signal that arrived, 0 when none did.
    virtual int pending() = 0;
    // A descriptor that becomes readable when an ending signal arrives, so that
    // a key wait can wake up for it; -1 when there is none.
    virtual int wakeDescriptor() = 0;
};

}  // namespace platform
