// raken25, the ZIP logger: logs the ZIP files of one CD-ROM directory that its
// catalog in \raken\ describes into a login script for the BBS file library.

#include "about/about.h"
#include "common/console/console.h"
#include "common/endings/fatal.h"
#include "common/endings/start_checks.h"
#include "common/run/run_context.h"
#include "platform/start/host_platform.h"
#include "zip_logger/zip_run.h"

#include <optional>

namespace {

constexpr raken::about::ProgramAbout about{
    .name = "raken25",
    .usage =
        "Usage: raken25\n"
        "       raken25 --help | --version\n"
        "\n"
        "The ZIP logger. Asks five questions (the CD-ROM drive letter, the\n"
        "subdirectory, a keyword, the uploader, the LIB name), has COMMAND.COM list\n"
        "that subdirectory of the disc into <SUBDIR>.DIR, and writes the login script\n"
        "<SUBDIR>.LOG in the current folder: a record for each listed ZIP file that\n"
        "the catalog \\raken\\<first three letters of SUBDIR>.cat on the current drive\n"
        "names, letter case counting. The answers are typed at the terminal, or read\n"
        "from standard input as lines ending in CR LF.\n",
    .driveEnvironment = true,
    .manualPage = "raken25",
};

}  // namespace

int main(int argc, char** argv, char** envp) {
    // Asked for help or the version, the program answers before it takes
    // over the terminal or looks at a drive.
    if (std::optional<int> status = raken::about::answerInfoRequest(about, argc, argv)) return *status;
    auto platform = platform::HostPlatform::start(about.name, argv[0], envp);
    if (!platform) return 1;
    raken::RunContext run{.host = platform->host(),
                          .moduleName = raken::zip_logger::moduleName,
                          .endRoutine = raken::endings::reportEnding};
    raken::console::startConsole(run);
    raken::endings::runStartChecks(run);
    raken::zip_logger::runZipLogger(run);
}
