// raken-preview: tells the system operator, before a run of raken10 or
// raken25, which files of a CD-ROM directory the run would log, which it would
// miss, and why. It writes nothing (an ordered catalog aside, when asked) and
// never opens the terminal: the platform starts it without one.

#include "about/about.h"
#include "common/run/run_context.h"
#include "platform/start/host_platform.h"
#include "platform/start/host_services.h"
#include "preview/listing_disk.h"
#include "preview/preview_options.h"
#include "preview/preview_run.h"
#include "preview/report_format.h"
#include "preview/run_stop.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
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

// False when the stream (1 standard output, 2 standard error) could not take
// the text (a closed pipe, a full disk). Through the platform's stream, which
// writes on after a signal interrupts a write that waits for a full pipe: the
// platform's handlers restart no call.
bool writeAll(int handle, const std::string& text) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return platform::makeHostStandardStream(handle)->write(bytes) == platform::DosError::none;
}

int fail(const std::string& message, int status, const std::string& hostText = {}) {
    writeAll(2, std::string(programName) + ": " + raken::preview::glyphsOf(message) + hostText + "\n");
    return status;
}

}  // namespace

int main(int argc, char** argv, char** envp) {
    using namespace raken::preview;
    // Asked for help or the version, it answers before it looks at a drive.
    if (std::optional<int> status = raken::about::answerInfoRequest(about, argc, argv)) return *status;
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (parsed.action == Action::refused) {
        fail(parsed.error, 2);
        std::fprintf(stderr, "Try '%s --help' for more information.\n", programName);
        return 2;
    }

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
        if (!outcome.notice.empty()) writeAll(2, std::string(programName) + ": " + outcome.notice + "\n");
        if (!writeAll(1, outcome.report)) return fail("standard output cannot be written", 2);
        return outcome.exitStatus;
    } catch (const PreviewFailure& failure) {
        return fail(failure.message, failure.exitStatus, failure.hostText);
    } catch (const RunStopped& stopped) {
        // An ending outside every step that names its own context.
        const bool signal = stopped.ending.kind == raken::EndingKind::signal;
        return fail(endingText(stopped.ending), signal ? 128 + stopped.ending.signalNumber : 2);
    }
}
