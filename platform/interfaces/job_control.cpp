#include "platform/interfaces/job_control.h"

namespace platform {

bool serveJobControl(Signals& signals, Screen& screen) {
    bool served = false;
    // Taken again after each stop: the continue that woke the process is the
    // stop's own, and a stop asked for meanwhile is carried out as well.
    for (JobControlNotes notes = signals.takeJobControl(); notes.stopAsked || notes.continued;
         notes = signals.takeJobControl()) {
        served = true;
        if (notes.stopAsked) {
            screen.stepAside();
            signals.stopProcess();
        }
    }
    if (served && signals.pending() == 0) screen.comeBack();
    return served;
}

}  // namespace platform
