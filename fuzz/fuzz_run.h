#pragma once
// What the fuzz targets run on. A program run per input (FuzzRun) is the
// stand-in run of the tests with drive C in memory: the host disk's handles,
// devices and lookup run as they do for the programs, on files the input puts
// there, and no file of the host is written or read per input. The targets
// that test the host's own file system (name lookup, the walk beneath a root)
// work in a scratch folder made once per fuzzer process.

#include "platform/testing/memory_drive.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/temp_folder.h"

namespace raken::fuzz {

// The scratch folder of this fuzzer process, made with mkdtemp and removed at
// its exit. A function-local static because libFuzzer calls the target once
// per input and the folder should be made once.
inline const tests::TempFolder& scratchFolder() {
    static const tests::TempFolder folder;
    return folder;
}

// A run over the stand-ins whose drive C is the files given (kept by
// reference); an ending of the run comes back as
// platform::testing::RunEnded. Standard input and output count as
// redirected, so a report never waits for a key.
class FuzzRun : public tests::StandInRun {
public:
    explicit FuzzRun(platform::testing::MemoryFiles& driveC) : StandInRun({.memoryDriveC = &driveC}) {}
};

}  // namespace raken::fuzz
