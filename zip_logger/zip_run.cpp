/*
 * Asks the questions, has a directory command write the listing file, then turns that listing into
 * a login script. Each ZIP line of the listing goes through a catalog lookup, and a match goes on
 * to the record writer; other lines leave no trace in the script. The listing and the script stay
 * open for the whole pass, while the catalog is opened and closed within each lookup.
 */
#include "zip_logger/zip_run.h"

#include "common/commands/run_command.h"
#include "common/console/console.h"
#include "common/console/dialogue.h"
#include "common/endings/ending.h"
#include "common/files/files.h"
#include "common/records/dialogue_answers.h"
#include "common/records/login_record.h"
#include "common/run/run_context.h"
#include "zip_logger/zip_lookup.h"
#include "zip_logger/zip_record.h"
#include "zip_logger/zip_run_names.h"

#include <utility>

namespace raken::zip_logger {

namespace {

// Must differ from catalogFile, which is 1, because each lookup opens and closes the catalog while
// the listing is still being read.
constexpr int listingFile = 2;

DialogueAnswers askQuestions(RunContext& run) {
    DialogueAnswers answers;
    answers.drive = console::askAnswer(run, "Enter the drive letter of your CD ROM (no colon): ");
    console::printLine(run, "");
    console::printLine(run, "Enter the name of the subdirectory on the CD ROM");
    answers.subdir = console::askAnswer(run, "you wish to login to your ZBBS: ");
    console::printLine(run, "");
    answers.keyword = console::askAnswer(run, "Enter the keyword to use with files in this directory: ");
    console::printLine(run, "");
    answers.uploader = console::askAnswer(run, "Enter the name of the uploader for the ZBBS LIB directory: ");
    console::printLine(run, "");
    answers.libName = console::askAnswer(run, "Enter the LIB name these files will be logged into: ");
    return answers;
}

}  // namespace

void runZipLogger(RunContext& run) {
    console::clearScreen(run);
    const DialogueAnswers answers = askQuestions(run);
    const std::string& subdir = answers.subdir;
    const std::string catalogPath = zipCatalogPath(subdir);
    // Comes before the command, whose redirection already writes to the listing name built from
    // the typed answer.
    files::refuseDeviceNames(run, {zipListingFileName(subdir), zipLoginScriptName(subdir), catalogPath});

    // Has to run before the open below, since its redirected output is the listing that is read
    // there.
    commands::runCommand(run, redirectedZipListingCommand(answers.drive, subdir));
    files::openForInput(run, listingFile, zipListingFileName(subdir));
    files::openForOutput(run, records::loginScriptFile, zipLoginScriptName(subdir));
    console::printLine(run, zipListingFileName(subdir));
    console::printLine(run, zipLoginScriptName(subdir));
    console::printLine(run, "Building LOG file...");

    std::string line;
    bool catalogOpened = false;
    while (!files::atEnd(run, listingFile)) {
        files::readLineInto(run, listingFile, 0, line);
        if (!isZipEntry(line)) continue;
        // The catalog may be slow to come: what the screen shows is seen meanwhile.
        if (!std::exchange(catalogOpened, true)) console::sendOutput(run);
        const ZipLookupResult result = lookupZipEntry(run, line, catalogPath);
        if (result.found) logZipMatch(run, answers, result.entryName, result.catalogLine);
    }
    files::closeAll(run);
    endings::endProgram(run);
}

}  // namespace raken::zip_logger
