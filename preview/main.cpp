// raken-preview: tells the system operator, before a run of raken10 or
// raken25, which files of a CD-ROM directory the run would log, which it would
// miss, and why. It writes nothing (an ordered catalog aside, when asked) and
// never opens the terminal: the platform starts it without one.

#include "about/about.h"
#include "common/run/run_context.h"
#include "platform/start/host_platform.h"
#include "preview/companion_edge.h"
#include "preview/listing_disk.h"
#include "preview/preview_options.h"
#include "preview/preview_run.h"
#include "preview/run_stop.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* programName = "raken-preview";

const raken::about::ProgramAbout about{
    .name = programName,
    .usage = raken::preview::previewUsage,
    .driveEnvironment = true,
    .manualPage = programName,
};

}  // namespace

int main(int argc, char** argv, char** envp) {
    using namespace raken::preview;
    // Asked for help or the version, it answers before it looks at a drive.
    if (std::optional<int> status = raken::about::answerInfoRequest(about, argc, argv)) return *status;
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (parsed.action == Action::refused) return refusedCommandLine(programName, parsed.error);

    auto platform = platform::HostPlatform::start(programName, argv[0], envp, platform::TerminalUse::none);
    if (!platform) return 2;
    platform::Host& base = platform->host();
    ListingDisk disk(base.disk);
    platform::Host host = withDisk(base, disk);
    raken::RunContext run{.host = host, .moduleName = "PREVIEW ", .endRoutine = stopRun};
    try {
        std::error_code unknown;
        const std::string hostFolder = std::filesystem::current_path(unknown).string();
        const PreviewOutcome outcome = runPreview(run, disk, parsed.options, hostFolder);
        if (!outcome.notice.empty()) writeToStream(2, std::string(programName) + ": " + outcome.notice + "\n");
        if (!writeToStream(1, outcome.report)) return failLine(programName, "standard output cannot be written", 2);
        return outcome.exitStatus;
    } catch (const PreviewFailure& failure) {
        return failLine(programName, failure.message, failure.exitStatus, failure.hostText);
    } catch (const RunStopped& stopped) {
        // An ending outside every step that names its own context.
        return failLine(programName, endingText(stopped.ending), endingStatus(stopped.ending));
    }
}
