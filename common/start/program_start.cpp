#include "common/start/program_start.h"

#include "common/console/console.h"
#include "common/endings/fatal.h"
#include "common/endings/start_checks.h"
#include "platform/start/host_platform.h"

#include <optional>
#include <string>

namespace raken::start {

int startProgram(const about::ProgramAbout& about, std::string_view moduleName, void (*runProgram)(RunContext&),
                 int argc, char** argv, char** envp) {
    // Asked for help or the version, the program answers before it takes
    // over the terminal or looks at a drive.
    if (std::optional<int> status = about::answerInfoRequest(about, argc, argv)) return *status;
    auto platform = platform::HostPlatform::start(about.name, argv[0], envp, platform::TerminalUse::screenAndKeys);
    if (!platform) return 1;
    RunContext run{
        .host = platform->host(), .moduleName = std::string(moduleName), .endRoutine = endings::reportEnding};
    console::startConsole(run);
    endings::runStartChecks(run);
    runProgram(run);
    return 0;
}

}  // namespace raken::start
