#pragma once
// The state of one program run, passed by reference as the first argument of
// every operation: the platform services, the console, the open files. No
// globals, so one test process can run many runs one after another.

#include "common/console/console_state.h"
#include "common/files/text_file.h"
#include "platform/host.h"

#include <string>

namespace raken {

struct RunContext {
    platform::Host& host;
    std::string moduleName;  // eight characters: "RAKEN10 ", "RAKEN25 "
    console::ConsoleState console{};
    console::ScreenCells screen{};
    files::FileTable files{};
    bool ending = false;  // the first failure switched the run to its ending
};

}  // namespace raken
