#pragma once
// The host signals a run answers. Ending signals (every signal whose default
// action ends a process: hang-up, termination, quit, USR1, ALRM, the
// real-time signals and the rest, and the interrupt while the terminal is not
// in raw mode) end the run; job
// control (a stop asked for, a continue) hands the terminal back and takes it
// over again. The handlers only note the signal; the run looks at the notes at
// its safe points (file operations, key waits, after a child).

namespace platform {

// What the job-control handlers noted since the last look.
struct JobControlNotes {
    bool stopAsked = false;  // a stop signal (SIGTSTP) not yet carried out, and no continue since
    bool continued = false;  // the process went on after a stop (SIGCONT)
    bool resized = false;    // the terminal changed its size (SIGWINCH)
};

class Signals {
public:
    virtual ~Signals() = default;
    // The number of the first ending signal that arrived, 0 when none did.
    virtual int pending() = 0;
    // A descriptor that becomes readable when a signal arrives, so that a key
    // wait can wake up for it; -1 when there is none.
    virtual int wakeDescriptor() = 0;
    // Takes the job-control notes (they are cleared) and empties the wake
    // descriptor; an ending signal stays noted.
    virtual JobControlNotes takeJobControl() = 0;
    // Stops the process as a stop signal does by default, and returns once it
    // is continued (at once where the system discards the stop, as it does for
    // a process group that no shell watches).
    virtual void stopProcess() = 0;
};

}  // namespace platform
