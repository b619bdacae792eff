#pragma once
// What a soak run must leave behind, worked out from its scenario alone by the
// rules of the two programs: whether it reaches its normal end and with which
// exit status, the login script byte for byte (or none), and whether the
// listing file stays.

#include "soak/scenario.h"

#include <string>
#include <vector>

namespace raken::soak {

struct ExpectedRun {
    bool reachesEnd = true;                // the normal end, not the fatal path
    int exitStatus = 0;                    // 0 at the normal end, else the report's error number
    bool loginScriptMade = true;           // the run got as far as creating it
    std::vector<std::string> loggedNames;  // the file name of each record, in order
    std::string loginScript;               // the whole script when it is made
    bool listingMade = true;               // the listing command could create its file
    bool listingKept = true;               // the listing file is there after the run
};

ExpectedRun expectedRunOf(const Scenario& scenario);

}  // namespace raken::soak
