#include "preview/listing_command.h"

#include "common/commands/run_command.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "preview/drive_advice.h"
#include "preview/run_stop.h"

#include <csignal>

namespace raken::preview {

namespace {

// What the interpreter said, its lines joined into one; the signal that
// ended it where it said nothing.
std::string complaintOf(std::string_view errors, int endingSignal) {
    std::string said;
    for (char c : errors) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!said.empty() && said.back() != ' ') said += "; ";
            continue;
        }
        said += c;
    }
    while (!said.empty() && (said.back() == ' ' || said.back() == ';')) said.pop_back();
    if (!said.empty()) return said;
    return endingSignal != 0 ? "ended by signal " + std::to_string(endingSignal) : "no message";
}

// Why the interpreter could not start: the COMSPEC entry (or its absence)
// and the path it led to, as the logger finds its interpreter.
std::string whyNoInterpreter(RunContext& run, const Ending& ending) {
    platform::Disk& disk = run.host.disk;
    const std::optional<std::string_view> comspec = platform::findEntry(run.host.environment, "COMSPEC");
    const std::string named = comspec ? std::string(*comspec) : std::string("\\COMMAND.COM");
    // The entry is missing only where the host's was empty: an unset one has
    // its default, Z:\COMMAND.COM.
    const std::string source = comspec ? "COMSPEC names " + named : "COMSPEC is empty, so the interpreter is " + named;
    const platform::ResolvedName resolved = platform::resolveDosName(named, disk);
    std::string why;
    if (resolved.error != platform::NameError::none) {
        why = source + ", which is no valid DOS path";
    } else {
        const std::string tried = resolved.path == named ? source : source + " (" + resolved.path + ")";
        const platform::FileStatus program = disk.status(resolved.path);
        why = tried + ", which " +
              (ending.code == ErrorCode::outOfMemory       ? "cannot be started for lack of memory"
               : program.error != platform::DosError::none ? "is missing"
                                                           : "is no program the host can start");
    }
    return why + " (" + endingText(ending) + "); set COMSPEC to the path of COMMAND.COM";
}

}  // namespace

std::string runListingCommand(RunContext& run, const std::string& listingCommand, char driveLetter,
                              FailedListing failed) {
    const std::string what = "the listing command \"" + listingCommand + "\"";
    commands::CommandOutput listed;
    try {
        listed = commands::runCommandCapturing(run, listingCommand);
    } catch (const RunStopped& stopped) {
        if (stopped.ending.kind != EndingKind::failure) during(what, [&] { throw stopped; });
        throw PreviewFailure{what + " cannot run: " + whyNoInterpreter(run, stopped.ending)};
    }
    // The interrupt or quit key typed at the terminal goes to the whole
    // foreground group: the interpreter ends by it while the preview, as any
    // program waiting for its listing command, ignores it. It was meant for
    // the preview, which then ends as by that signal.
    if (listed.endingSignal == SIGINT || listed.endingSignal == SIGQUIT) throw stoppedBySignal(listed.endingSignal);
    if (listed.exitCode != 0 && failed == FailedListing::listsNothing) return {};
    if (listed.exitCode != 0) {
        const DriveAdvice advice = driveAdvice(run, driveLetter);
        throw PreviewFailure{what + " failed: " + complaintOf(listed.errors, listed.endingSignal) + advice.words, 2, advice.named};
    }
    return std::move(listed.output);
}

}  // namespace raken::preview
