#include "preview/preview_inputs.h"

#include "catalog_logger/run_names.h"
#include "common/commands/run_command.h"
#include "common/console/dialogue.h"
#include "common/endings/start_checks.h"
#include "common/files/files.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "preview/drive_advice.h"
#include "preview/listing_command.h"
#include "preview/refusal_words.h"
#include "preview/run_stop.h"
#include "zip_logger/zip_lookup.h"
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
    std::string loginScriptName;
};

RunNames namesOf(const PreviewRequest& request, PreviewInputs& inputs) {
    inputs.rules = request.rules;
    if (request.rules == Rules::catalogLogger) {
        inputs.drive = catalog_logger::takenDrive(inputs.drive);
        inputs.subdir = catalog_logger::takenSubdir(inputs.subdir);
        inputs.listingCommand = catalog_logger::listingCommand(inputs.drive, inputs.subdir);
        inputs.listingName = catalog_logger::listingFileName(inputs.subdir);
        inputs.catalogName = catalog_logger::catalogFileName(inputs.subdir);
        return {catalog_logger::redirectedListingCommand(inputs.drive, inputs.subdir),
                catalog_logger::loginScriptName(inputs.subdir)};
    }
    inputs.listingCommand = zip_logger::zipListingCommand(inputs.drive, inputs.subdir);
    inputs.listingName = zip_logger::zipListingFileName(inputs.subdir);
    inputs.catalogName = zip_logger::zipCatalogPath(inputs.subdir);
    return {zip_logger::redirectedZipListingCommand(inputs.drive, inputs.subdir),
            zip_logger::zipLoginScriptName(inputs.subdir)};
}

// The full DOS path of a name, resolved as the logger resolves it; nullopt
// for a name it would refuse.
std::optional<std::string> resolvedPath(RunContext& run, std::string_view name) {
    const platform::ResolvedName resolved = platform::resolveDosName(name, run.host.disk);
    if (resolved.error != platform::NameError::none) return std::nullopt;
    return resolved.path;
}

// What a run would make of a device as each of its files, had it not refused it.
std::string deviceUse(platform::Device device, std::string_view file) {
    const bool console = device == platform::Device::con;
    if (file == "login script") return console ? "would show the records and keep none" : "would keep no record";
    return console ? "a run would read as the keyboard" : "a run would read as empty";
}

// The loggers refuse their own files when a name is a device, before the
// listing command runs (raken10 and raken25 alike, in this order); without a
// login script name, only the catalog is looked at.
void refuseDevices(RunContext& run, const PreviewInputs& inputs, const std::optional<std::string>& loginScriptName) {
    const std::pair<std::string_view, std::string_view> files[] = {
        {"listing file", loginScriptName ? std::string_view(inputs.listingName) : std::string_view()},
        {"login script", loginScriptName ? std::string_view(*loginScriptName) : std::string_view()},
        {"catalog", inputs.catalogName}};
    for (const auto& [file, name] : files) {
        if (name.empty() || !files::namesADevice(run, name)) continue;
        const platform::Device device = platform::deviceOf(name);
        throw PreviewFailure{"the " + std::string(file) + " " + std::string(name) + " is " +
                             std::string(deviceWords(device)) + ", which " + deviceUse(device, file) + ": " +
                             loggerName(inputs.rules) + " ends with \"Bad file name\" before its listing command"};
    }
}

// A catalog that is a FIFO or a device node is never opened: a run would wait
// on it, or read the device.
void refuseSpecialCatalog(RunContext& run, const PreviewInputs& inputs) {
    const platform::FileStatus catalog = run.host.disk.status(inputs.catalogPath);
    if (catalog.error != platform::DosError::none || catalog.special == platform::SpecialFile::none) return;
    const bool fifo = catalog.special == platform::SpecialFile::fifo;
    throw PreviewFailure{"the catalog " + inputs.catalogName + " is " + specialWords(catalog.special) +
                         ", no file: " + (fifo ? "a run would wait on it for a writer" : "a run would read the device")};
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

// Opens the file as the logger would; the text of the ending when it cannot.
std::optional<std::string> openingRefusal(RunContext& run, int number, std::string_view name) {
    try {
        files::openForInput(run, number, name);
        return std::nullopt;
    } catch (const RunStopped& stopped) {
        if (stopped.ending.kind != EndingKind::failure) during("opening " + std::string(name), [&] { throw stopped; });
        return endingText(stopped.ending);
    }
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

// The listing the run reads: what DIR lists, through the listing file's name
// (with the file itself where it lists its own folder), or the old listing
// the run is left with. For a listing the run cannot open, what DIR would
// have listed, to show what the run loses.
void readListing(RunContext& run, ListingDisk& disk, PreviewInputs& inputs) {
    const std::string what = "the listing \"" + inputs.listingName + "\" cannot be read";
    if (inputs.listing.fate != ListingFate::written) {
        // What stands there is what the run reads, when it can open it at all.
        if (auto refused = openingRefusal(run, previewListingFile, inputs.listingName)) {
            inputs.listing.fate = ListingFate::noFile;
            inputs.listingRefusal = *refused;
        } else {
            inputs.listing.fate = ListingFate::oldKept;
            inputs.listingLines = during(what, [&] { return linesOfFile(run, previewListingFile); });
            return;
        }
    }
    // Where the run cannot open its listing, what DIR lists only shows what
    // is lost: a DIR that fails then (of a name that holds a drive) lists nothing.
    const FailedListing failed =
        inputs.listing.fate == ListingFate::noFile ? FailedListing::listsNothing : FailedListing::isAnError;
    std::string listed =
        runListingCommand(run, inputs.listingCommand, inputs.drive.empty() ? ' ' : inputs.drive[0], failed);
    disk.serve(inputs.listingPath, std::move(listed));
    inputs.listingLines = during(what, [&] {
        files::openForInput(run, previewListingFile, inputs.listingName);
        return linesOfFile(run, previewListingFile);
    });
    if (inputs.listing.listsItself) inputs.listingLines = withOwnEntry(std::move(inputs.listingLines), inputs.listingPath);
}

bool holdsZipEntries(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (zip_logger::isZipEntry(line)) return true;
    }
    return false;
}

// The catalog's lines. The ZIP logger opens its catalog only to look up a ZIP
// entry, and no logger opens it once its listing or its login script cannot
// be opened: then a catalog that cannot be opened is no failure of its own.
void readCatalog(RunContext& run, PreviewInputs& inputs, bool catalogOnly) {
    const std::string what = "the catalog " + inputs.catalogPath;
    const bool opened = catalogOnly || (reachesItsPass(inputs) && (inputs.rules == Rules::catalogLogger ||
                                                                   holdsZipEntries(inputs.listingLines)));
    if (auto refused = openingRefusal(run, previewCatalogFile, inputs.catalogName)) {
        if (opened) throw PreviewFailure{what + ": " + *refused};
        inputs.catalogRefusal = *refused;
        return;
    }
    inputs.catalogLines = during(what, [&] { return linesOfFile(run, previewCatalogFile); });
    inputs.unreadTail = unreadTailOf(run, inputs.catalogPath);
}

// The listing file's name and outlook, the listing, and the login script's outlook.
void readListingAndLoginScript(RunContext& run, ListingDisk& disk, PreviewInputs& inputs, const RunNames& names) {
    inputs.listingPath =
        during("the subdirectory \"" + inputs.subdir + "\" gives no valid listing name \"" + inputs.listingName + "\"",
               [&] { return files::resolveFileName(run, inputs.listingName, CallSite::here()); });
    inputs.listedFolder = resolvedPath(run, inputs.drive + ":\\" + inputs.subdir).value_or("");
    std::optional<KnownFolder> home;
    inputs.listing = foreseeListing(run.host.disk, inputs.listingName, inputs.listingPath, inputs.listedFolder, home);
    readListing(run, disk, inputs);
    // The run opens its login script once it has opened its listing.
    inputs.loginScriptName = names.loginScriptName;
    inputs.loginScriptPath = resolvedPath(run, inputs.loginScriptName).value_or("");
    if (inputs.listing.fate != ListingFate::noFile && !inputs.loginScriptPath.empty()) {
        inputs.login = foreseeLoginScript(run.host.disk, inputs.loginScriptPath, run.host.version, home);
    }
}

}  // namespace

std::string loggerName(Rules rules) { return rules == Rules::catalogLogger ? "raken10" : "raken25"; }

bool reachesItsPass(const PreviewInputs& inputs) {
    return inputs.listing.fate != ListingFate::noFile && inputs.login.fate != LoginFate::endsAtOpening &&
           inputs.login.fate != LoginFate::waitsAtOpening;
}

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
    // Only the catalog is read for its columns: the run's other files do not matter then.
    refuseDevices(run, inputs, request.catalogOnly ? std::nullopt : std::optional(names.loginScriptName));
    // A catalog name the logger refuses ends its run only where it opens
    // the catalog, which it may never do (readCatalog tells).
    const std::optional<std::string> catalogPath = resolvedPath(run, inputs.catalogName);
    inputs.catalogPath = catalogPath.value_or(inputs.catalogName);
    if (catalogPath) refuseSpecialCatalog(run, inputs);
    // A subdirectory answer that names a drive ("F:X") puts the run's files
    // on it: a failure there says what to set or mend for that drive.
    if (!request.catalogOnly) {
        advisingOnDrive(run, driveOfName(inputs.listingName),
                        [&] { readListingAndLoginScript(run, disk, inputs, names); });
    }
    advisingOnDrive(run, driveOfName(inputs.catalogName), [&] { readCatalog(run, inputs, request.catalogOnly); });
    return inputs;
}

}  // namespace raken::preview
