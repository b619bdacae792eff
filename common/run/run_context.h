#pragma once
// The state of one program run, passed by reference as the first argument of
// every operation: the platform services, the console's position, the open
// files, and the routine that ends the run when an operation fails. No
// globals, so one test process can run many runs one after another.

#include "common/run/console_state.h"
#include "common/run/file_table.h"
#include "common/run/run_ending.h"
#include "platform/interfaces/host.h"

#include <string>

namespace raken {

struct RunContext {
    platform::Host& host;
    std::string moduleName;  // eight characters: "RAKEN10 ", "RAKEN25 "
    // Set by the program to the fatal report (common/endings/), so that the
    // layers below it can end the run without depending on it.
    EndRoutine endRoutine = nullptr;
    console::ConsoleState console{};
    files::FileTable files{};
    bool ending = false;  // the first failure switched the run to its ending
    // The status the process ends with, fixed by the ending that switched the
    // run to its ending (common/endings/ has the table).
    int exitStatus = 0;
    // exitStatus is the break ending's, which a report while closing replaces.
    bool breakStatus = false;
};

}  // namespace raken
