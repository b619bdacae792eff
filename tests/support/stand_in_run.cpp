#include "tests/support/stand_in_run.h"

#include "common/console/console.h"
#include "common/endings/fatal.h"
#include "common/endings/report_texts.h"
#include "platform/start/host_services.h"

namespace raken::tests {

namespace {

// A null realProcesses keeps the base host's own processes; the two console flags come from the
// options, whatever the base host says.
platform::Host hostFor(const platform::Host& base, platform::Processes* realProcesses, const StandInOptions& options) {
    platform::Host host{base.disk,
                        realProcesses != nullptr ? *realProcesses : base.processes,
                        base.screen,
                        base.keyboard,
                        base.standardOutput,
                        base.signals,
                        base.environment,
                        base.version,
                        options.inputIsConsole,
                        options.outputIsConsole,
                        base.endProcess};
    return host;
}

bool ownsDriveC(const StandInOptions& options) { return options.driveC.empty() && options.memoryDriveC == nullptr; }

platform::testing::TestHost testHostFor(const StandInOptions& options, const TempFolder& ownFolder) {
    // Files in memory win: with both given, driveC is not looked at.
    if (options.memoryDriveC != nullptr) return platform::testing::TestHost(*options.memoryDriveC);
    return platform::testing::TestHost(options.driveC.empty() ? ownFolder.path() : options.driveC);
}

}  // namespace

// folder must come before testHost, which may take its path. Only moduleName is moved out of
// options, so the body can still read start and startConsole.
StandInRun::StandInRun(StandInOptions options)
    : folder(ownsDriveC(options) ? TempFolder::Made::yes : TempFolder::Made::no),
      testHost(testHostFor(options, folder)),
      keyboard(testHost.keyboard),
      screen(testHost.screen),
      realProcesses(options.hostProcesses ? platform::makeHostProcesses(testHost.drives, testHost.signals) : nullptr),
      host(hostFor(testHost.host, realProcesses.get(), options)),
      run{.host = host, .moduleName = std::move(options.moduleName), .endRoutine = endings::reportEnding} {
    screen.startPosition = options.start;
    if (options.startConsole) console::startConsole(run);
}

std::string reportLine(std::string_view text, CallSite site, std::string_view moduleName) {
    // The default module name ends in a blank, so two blanks stand between "RAKEN10" and "at".
    return "\r\n" + std::string(text) + " in module " + std::string(moduleName) + " at address " +
           endings::siteAddress(site) + "\r\n";
}

}  // namespace raken::tests
