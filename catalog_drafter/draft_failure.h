#pragma once
// How the drafter gives up: one line for standard error and exit status 2,
// thrown from the step that cannot go on and caught by the main. The steps
// that use the loggers' text files go through the preview's ending routine
// (preview/run_stop.h), which turns the end of a run into the same kind of
// failure.

#include "platform/interfaces/dos_error.h"

#include <string>

namespace raken::drafter {

struct DraftFailure {
    std::string message;
    int exitStatus = 2;
};

// A refusal of the drive service in words ("the drive is not ready").
std::string refusalText(platform::DosError error);

}  // namespace raken::drafter
