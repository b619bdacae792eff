#include "platform/interfaces/job_control.h"

namespace platform {

bool serveJobControl(Signals& signals, Screen& screen) {
    bool served = false;
    bool resized = false;
    // Taken again after each stop: the continue that woke the process is the
    // stop's own, and a stop asked for meanwhile is carried out as well.
    for (JobControlNotes notes = signals.takeJobControl(); notes.stopAsked || notes.continued || notes.resized;
         notes = signals.takeJobControl()) {
        if (notes.stopAsked || notes.continued) served = true;
        resized = resized || notes.resized;
        if (notes.stopAsked) {
            screen.stepAside();
            signals.stopProcess();
        }
    }
    if (signals.pending() != 0) return served || resized;
    // Coming back draws everything at the size of the moment anyway.
    if (served) {
        screen.comeBack();
    } else if (resized) {
        screen.resized();
    }
    return served || resized;
}

}  // namespace platform
