#pragma once
// How the drafter gives up: one line for standard error and exit status 2,
// thrown from the step that cannot go on and caught by the main. The steps
// that use the loggers' text files and the disk's create-new go through the
// preview's ending routine and writer (preview/run_stop.h,
// preview/ordered_catalog.h), whose failures the main shows the same way.

#include <string>

namespace raken::drafter {

struct DraftFailure {
    std::string message;
    int exitStatus = 2;
};

}  // namespace raken::drafter
