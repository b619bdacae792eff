// raken-catalog: drafts the description catalog that raken10 or raken25
// needs from what the disc itself holds (an existing catalog, the
// FILE_ID.DIZ inside each archive, the folder's FILES.BBS or DESCRIPT.ION),
// for the system operator to review before a run. It never opens the
// terminal (the platform starts it without one) and writes nothing but the
// catalog.

#include "about/about.h"
#include "catalog_drafter/catalog_output.h"
#include "catalog_drafter/draft_failure.h"
#include "catalog_drafter/draft_options.h"
#include "catalog_drafter/draft_output.h"
#include "catalog_drafter/draft_report.h"
#include "catalog_drafter/draft_run.h"
#include "catalog_drafter/not_regular_files.h"
#include "common/run/run_context.h"
#include "common/run/run_ending.h"
#include "platform/start/host_platform.h"
#include "platform/start/host_services.h"
#include "preview/companion_edge.h"
#include "preview/regular_reads_disk.h"
#include "preview/run_stop.h"

#include <optional>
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

}  // namespace

int main(int argc, char** argv, char** envp) {
    using namespace raken::drafter;
    // Asked for help or the version, it answers before it looks at a drive.
    if (std::optional<int> status = raken::about::answerInfoRequest(about, argc, argv)) return *status;
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.accepted) return raken::preview::refusedCommandLine(programName, parsed.error);

    auto platform = platform::HostPlatform::start(programName, argv[0], envp, platform::TerminalUse::none);
    if (!platform) return 2;
    // Regular files alone are read, the old catalog's through the text-file layer too.
    raken::preview::RegularReadsDisk disk(platform->host().disk, [](std::string_view dosPath) {
        throw NotRegularFile{std::string(dosPath)};
    });
    platform::Host host = raken::preview::withDisk(platform->host(), disk);
    raken::RunContext run{.host = host, .moduleName = "CATALOG ", .endRoutine = raken::preview::stopRun};

    const DraftOptions& options = parsed.options;
    BlockWriter report([](std::string_view bytes) { raken::preview::writeToStream(2, bytes); });
    ReportWriter reportWriter(report, options.format);
    std::optional<NewCatalogFile> file;
    BlockWriter catalog([&file, &run](std::string_view bytes) {
        if (file) {
            file->write(bytes);
        } else if (!raken::preview::writeToStream(1, bytes)) {
            // A write that a signal cut short: the signal ends the draft.
            raken::checkSignals(run);
            throw DraftFailure{"standard output cannot be written"};
        }
    });
    // What was drafted before a failure is written out whole, the report first.
    auto failed = [&](std::string message, int status) {
        try {
            catalog.flush();
            if (file && file->created()) {
                file->finish();
                message += "; " + file->path() + " holds the lines drafted before";
            }
        } catch (...) {
            // The failure told stands; this one adds nothing to it.
        }
        report.flush();
        return raken::preview::failLine(programName, message, status);
    };
    try {
        if (options.writeName) file.emplace(run, *options.writeName);
        DraftOutput output{.begin = [&file] { if (file) file->create(); }, .catalog = catalog, .report = reportWriter};
        const DraftTotals totals = draftCatalog(run, options, platform::hostLocalTime, output);
        catalog.flush();
        if (file) {
            file->finish();
            reportWriter.note({NoteKind::note, "", "wrote " + file->path() + " (" + std::to_string(totals.lines) + " lines)"});
        }
        reportWriter.totals(totals);
        report.flush();
        return exitStatusOf(totals);
    } catch (const NotRegularFile& notRegular) {
        return failed(notRegular.dosPath + " is no regular file: a FIFO, device or socket stands there", 2);
    } catch (const DraftFailure& failure) {
        return failed(failure.message, failure.exitStatus);
    } catch (const raken::preview::PreviewFailure& failure) {
        return failed(failure.message, failure.exitStatus);
    } catch (const raken::preview::RunStopped& stopped) {
        return failed(raken::preview::endingText(stopped.ending), raken::preview::endingStatus(stopped.ending));
    }
}
