#include "preview/preview_inputs.h"

#include "catalog_logger/run_names.h"
#include "common/commands/run_command.h"
#include "common/console/dialogue.h"
#include "common/endings/start_checks.h"
#include "common/files/files.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "preview/run_stop.h"
#include "zip_logger/zip_run_names.h"

#include <array>

namespace raken::preview {

namespace {

constexpr char endOfFileMark = 26;

// An answer as the dialogue would take the typed line; a line it would refuse
// with "Redo from start" can be no answer of a run.
std::string parsedAnswer(std::string_view typed, std::string_view what) {
    std::optional<std::string> answer = console::parseAnswer(typed);
    if (!answer) {
        throw PreviewFailure{std::string(what) + " \"" + std::string(typed) +
                             "\" would be refused with \"Redo from start\": a comma outside quotes, or text after "
                             "the closing quote"};
    }
    return *answer;
}

struct RunNames {
    std::string redirectedCommand;
    std::string listingFileName;
};

RunNames namesOf(const PreviewRequest& request, PreviewInputs& inputs) {
    if (request.rules == Rules::catalogLogger) {
        inputs.drive = catalog_logger::takenDrive(inputs.drive);
        inputs.subdir = catalog_logger::takenSubdir(inputs.subdir);
        inputs.listingCommand = catalog_logger::listingCommand(inputs.drive, inputs.subdir);
        inputs.catalogName = catalog_logger::catalogFileName(inputs.subdir);
        return {catalog_logger::redirectedListingCommand(inputs.drive, inputs.subdir),
                catalog_logger::listingFileName(inputs.subdir)};
    }
    inputs.listingCommand = zip_logger::zipListingCommand(inputs.drive, inputs.subdir);
    inputs.catalogName = zip_logger::zipCatalogPath(inputs.subdir);
    return {zip_logger::redirectedZipListingCommand(inputs.drive, inputs.subdir),
            zip_logger::zipListingFileName(inputs.subdir)};
}

// What the interpreter said, its lines joined into one.
std::string complaintOf(std::string_view errors) {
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
    return said.empty() ? "no message" : said;
}

std::vector<std::string> linesOfFile(RunContext& run, int number) {
    std::vector<std::string> lines;
    std::string line;
    while (!files::atEnd(run, number)) {
        files::readLineInto(run, number, 0, line);
        lines.push_back(line);
    }
    files::closeFile(run, number);
    return lines;
}

// The raw bytes of the catalog from its first byte 26 on, read straight from
// the disk: the text reading stops there for good.
std::string unreadTailOf(RunContext& run, const std::string& path) {
    platform::Disk& disk = run.host.disk;
    platform::HandleResult opened = disk.open(path, platform::Access::read);
    if (opened.error != platform::DosError::none) return {};
    std::string bytes;
    std::array<std::uint8_t, 4096> block{};
    for (;;) {
        platform::TransferResult got = disk.read(opened.handle, block);
        if (got.error != platform::DosError::none || got.count == 0) break;
        bytes.append(reinterpret_cast<const char*>(block.data()), got.count);
    }
    disk.close(opened.handle);
    const std::size_t mark = bytes.find(endOfFileMark);
    return mark == std::string::npos ? std::string() : bytes.substr(mark);
}

}  // namespace

PreviewInputs gatherInputs(RunContext& run, ListingDisk& disk, const PreviewRequest& request) {
    if (!endings::systemVersionRuns(run.host.version)) {
        const int minor = run.host.version.minor;
        throw PreviewFailure{"the system version " + std::to_string(run.host.version.major) + "." +
                             (minor < 10 ? "0" : "") + std::to_string(minor) +
                             " is older than 2.10; the logger would end before its first question"};
    }
    PreviewInputs inputs;
    inputs.drive = parsedAnswer(request.driveAnswer, "the drive answer");
    inputs.subdir = parsedAnswer(request.subdirAnswer, "the subdirectory answer");
    const RunNames names = namesOf(request, inputs);

    if (names.redirectedCommand.size() > commands::commandLineLimit) {
        throw PreviewFailure{"the listing command \"" + names.redirectedCommand + "\" is longer than " +
                             std::to_string(commands::commandLineLimit) +
                             " characters; the logger would end with \"Illegal function call\""};
    }
    const std::string listingPath = during(
        "the subdirectory \"" + inputs.subdir + "\" gives no valid listing name \"" + names.listingFileName + "\"",
        [&] { return files::resolveFileName(run, names.listingFileName, CallSite::here()); });
    if (platform::deviceOf(listingPath) != platform::Device::none) {
        throw PreviewFailure{"the listing name \"" + names.listingFileName +
                             "\" names a device, not a file; the logger would read no listing"};
    }

    const commands::CommandOutput listed = during("the listing command \"" + inputs.listingCommand + "\"", [&] {
        return commands::runCommandCapturing(run, inputs.listingCommand);
    });
    if (listed.exitCode != 0) {
        throw PreviewFailure{"the listing command \"" + inputs.listingCommand +
                             "\" failed: " + complaintOf(listed.errors)};
    }
    disk.serve(listingPath, listed.output);
    inputs.listingLines = during("the listing \"" + names.listingFileName + "\" cannot be read", [&] {
        files::openForInput(run, previewListingFile, names.listingFileName);
        return linesOfFile(run, previewListingFile);
    });

    inputs.catalogPath = during("the catalog \"" + inputs.catalogName + "\" has no valid name",
                                [&] { return files::resolveFileName(run, inputs.catalogName, CallSite::here()); });
    inputs.catalogLines = during("the catalog " + inputs.catalogPath, [&] {
        files::openForInput(run, previewCatalogFile, inputs.catalogName);
        return linesOfFile(run, previewCatalogFile);
    });
    inputs.unreadTail = unreadTailOf(run, inputs.catalogPath);
    return inputs;
}

}  // namespace raken::preview
