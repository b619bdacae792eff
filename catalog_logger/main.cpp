// raken10, the catalog logger: logs the files of one CD-ROM directory that its
// description catalog names into a login script for the BBS file library.

#include "catalog_logger/catalog_run.h"
#include "common/console/console.h"
#include "common/endings/fatal.h"
#include "common/endings/start_checks.h"
#include "common/run/run_context.h"
#include "platform/host_platform.h"

int main(int, char** argv, char** envp) {
    auto platform = platform::HostPlatform::start(argv[0], envp);
    if (!platform) return 2;
    raken::RunContext run{.host = platform->host(),
                          .moduleName = raken::catalog_logger::moduleName,
                          .endRoutine = raken::endings::reportEnding};
    raken::console::startConsole(run);
    raken::endings::runStartChecks(run);
    raken::catalog_logger::runCatalogLogger(run);
}
