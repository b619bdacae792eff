// raken25, the ZIP logger: logs the ZIP files of one CD-ROM directory that its
// catalog in \raken\ describes into a login script for the BBS file library.

#include "common/console/console.h"
#include "common/endings/fatal.h"
#include "common/endings/start_checks.h"
#include "common/run/run_context.h"
#include "platform/host_platform.h"
#include "zip_logger/zip_run.h"

int main(int, char** argv, char** envp) {
    auto platform = platform::HostPlatform::start(argv[0], envp);
    if (!platform) return 2;
    raken::RunContext run{.host = platform->host(),
                          .moduleName = raken::zip_logger::moduleName,
                          .endRoutine = raken::endings::reportEnding};
    raken::console::startConsole(run);
    raken::endings::runStartChecks(run);
    raken::zip_logger::runZipLogger(run);
}
