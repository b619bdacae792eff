#pragma once
// One program run inside a fuzz target: drive C is a scratch folder on the
// real host file system, made once per fuzzer process with mkdtemp and removed
// at its exit, and the other services are the test stand-ins, so that an
// ending of the run comes back as platform::testing::RunEnded. Standard input
// and output count as redirected, so a report never waits for a key.

#include "common/console/console.h"
#include "common/run_context.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"

#include <string>

namespace raken::fuzz {

// The scratch folder of this fuzzer process. A function-local static because
// libFuzzer calls the target once per input and the folder should be made once.
inline const tests::TempFolder& scratchFolder() {
    static const tests::TempFolder folder;
    return folder;
}

class FuzzRun {
public:
    FuzzRun() : testHost(scratchFolder().path()), host(redirected(testHost.host)), run{host, "RAKEN10 "} {
        console::startConsole(run);
    }

    platform::testing::TestHost testHost;
    platform::Host host;
    RunContext run;

private:
    static platform::Host redirected(const platform::Host& base) {
        platform::Host host = base;
        host.inputIsConsole = false;
        host.outputIsConsole = false;
        return host;
    }
};

}  // namespace raken::fuzz
