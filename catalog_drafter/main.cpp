// raken-catalog: drafts the description catalog that raken10 or raken25
// needs from what the disc itself holds (an existing catalog, the
// FILE_ID.DIZ inside each archive, the folder's FILES.BBS or DESCRIPT.ION),
// for the system operator to review before a run. It never takes over the
// terminal and writes nothing but the catalog.

#include "about/about.h"
#include "catalog_drafter/catalog_output.h"
#include "catalog_drafter/draft_failure.h"
#include "catalog_drafter/draft_options.h"
#include "catalog_drafter/draft_report.h"
#include "catalog_drafter/draft_run.h"
#include "catalog_drafter/special_files.h"
#include "common/run/run_context.h"
#include "platform/start/host_platform.h"
#include "platform/start/host_services.h"
#include "preview/regular_reads_disk.h"
#include "preview/report_format.h"
#include "preview/run_stop.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* programName = "raken-catalog";

const raken::about::ProgramAbout about{
    .name = programName,
    .usage = raken::drafter::draftUsage,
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

int fail(const std::string& message, int status) {
    writeAll(2, std::string(programName) + ": " + raken::preview::glyphsOf(message) + "\n");
    return status;
}

}  // namespace

int main(int argc, char** argv, char** envp) {
    using namespace raken::drafter;
    // Asked for help or the version, it answers before it looks at a drive.
    if (std::optional<int> status = raken::about::answerInfoRequest(about, argc, argv)) return *status;
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.accepted) {
        fail(parsed.error, 2);
        std::fprintf(stderr, "Try '%s --help' for more information.\n", programName);
        return 2;
    }

    auto platform = platform::HostPlatform::start(programName, argv[0], envp);
    if (!platform) return 2;
    // Regular files alone are read, the old catalog's through the text-file layer too.
    raken::preview::RegularReadsDisk disk(platform->host().disk, [](std::string_view dosPath) {
        throw NotRegularFile{std::string(dosPath)};
    });
    platform::Host host = raken::preview::withDisk(platform->host(), disk);
    raken::RunContext run{.host = host, .moduleName = "CATALOG ", .endRoutine = raken::preview::stopRun};
    try {
        Draft draft = draftCatalog(run, parsed.options, platform::hostLocalTime);
        const std::string bytes = catalogBytes(draft);
        if (parsed.options.writeName) {
            const std::string written = writeNewCatalog(run, *parsed.options.writeName, bytes);
            draft.notes.push_back({NoteKind::note, "", "wrote " + written + " (" + std::to_string(draft.lines.size()) +
                                                           " lines)"});
        } else if (!writeAll(1, bytes)) {
            return fail("standard output cannot be written", 2);
        }
        writeAll(2, formatReport(draft, parsed.options.format));
        return exitStatusOf(draft);
    } catch (const NotRegularFile& notRegular) {
        return fail(notRegular.dosPath + " is no regular file: a FIFO, device or socket stands there", 2);
    } catch (const DraftFailure& failure) {
        return fail(failure.message, failure.exitStatus);
    } catch (const raken::preview::PreviewFailure& failure) {
        return fail(failure.message, failure.exitStatus);
    } catch (const raken::preview::RunStopped& stopped) {
        const bool signal = stopped.ending.kind == raken::EndingKind::signal;
        return fail(raken::preview::endingText(stopped.ending), signal ? 128 + stopped.ending.signalNumber : 2);
    }
}
