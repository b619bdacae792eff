#pragma once
// One program run inside a fuzz target: the stand-in run of the tests, with
// drive C a scratch folder on the real host file system made once per fuzzer
// process with mkdtemp and removed at its exit, so that an ending of the run
// comes back as platform::testing::RunEnded. Standard input and output count
// as redirected, so a report never waits for a key.

#include "tests/support/stand_in_run.h"
#include "tests/support/temp_folder.h"

namespace raken::fuzz {

// The scratch folder of this fuzzer process. A function-local static because
// libFuzzer calls the target once per input and the folder should be made once.
inline const tests::TempFolder& scratchFolder() {
    static const tests::TempFolder folder;
    return folder;
}

class FuzzRun : public tests::StandInRun {
public:
    FuzzRun() : StandInRun({.driveC = scratchFolder().path()}) {}
};

}  // namespace raken::fuzz
