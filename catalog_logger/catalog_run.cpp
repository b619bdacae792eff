/*
 * Carries one logging run from the questions to the closing summary. The subdirectory answer
 * yields the names of the listing, the catalog and the login script; a shell command fills the
 * listing, the catalog is loaded whole into a table, and the listing is then read line by line
 * against that table, each match going to logCatalogMatch. Files are addressed by number, so each
 * must be opened before the step that uses it.
 */
#include "catalog_logger/catalog_run.h"

#include "catalog_logger/catalog_record.h"
#include "catalog_logger/catalog_table.h"
#include "catalog_logger/listing_line.h"
#include "catalog_logger/run_names.h"
#include "common/commands/run_command.h"
#include "common/console/console.h"
#include "common/console/dialogue.h"
#include "common/endings/ending.h"
#include "common/files/files.h"
#include "common/records/login_record.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"

#include <new>

namespace raken::catalog_logger {

namespace {

// Must differ from catalogFile and the login script's number, since all three files are open
// together while the catalog loads.
constexpr int listingFile = 1;

// A failed allocation becomes the run's own out-of-memory error. No table is returned on that
// path, so raiseRunError must not come back.
CatalogTable setUpCatalogTable(RunContext& run) {
    try {
        return makeCatalogTable();
    } catch (const std::bad_alloc&) {
        raiseRunError(run, ErrorCode::outOfMemory, CallSite::here());
    }
}

// The order of the questions is a contract with redirected input, where each answer is simply the
// next line.
DialogueAnswers askQuestions(RunContext& run) {
    DialogueAnswers answers;
    answers.drive = takenDrive(console::askAnswer(run, "Enter the drive letter of your CD ROM (no colon): "));
    answers.libName = console::askAnswer(run, "Enter the LIB name these files will be logged into: ");
    console::printLine(run, "");
    answers.subdir = takenSubdir(console::askAnswer(run, "Enter the name of the subdirectory on the CD ROM to log-in"));
    console::printLine(run, "");
    answers.keyword = console::askAnswer(run, "Enter the keyword to use with files in this directory: ");
    console::printLine(run, "");
    answers.uploader = console::askAnswer(run, "Enter the name of the uploader for the ZBBS LIB directory: ");
    console::printLine(run, "");
    return answers;
}

// One pass over the listing, one line held at a time; each match moves the
// resume index to its row and is counted. Gives the count of logged files.
int logListing(RunContext& run, const CatalogTable& table, const DialogueAnswers& answers) {
    ResumeSearch search;
    int loggedCount = 0;
    std::string line;
    while (!files::atEnd(run, listingFile)) {
        files::readLineInto(run, listingFile, 0, line);
        const std::optional<std::string> listingName = listingNameOfLine(line);
        if (!listingName) continue;
        // After a match at row 5, a name found only in row 3 gives 0 and is not logged, while the
        // name of row 5 itself would match again.
        const int row = nextCatalogMatch(table, search, *listingName);
        if (row == 0) continue;
        logCatalogMatch(run, answers, *listingName, rowText(table.lines[static_cast<std::size_t>(row)]));
        ++loggedCount;
    }
    return loggedCount;
}

}  // namespace

void runCatalogLogger(RunContext& run) {
    console::clearScreen(run);
    CatalogTable table = setUpCatalogTable(run);

    console::printLine(run, "RAKEN v1.0 - written by the Raken Software team");
    console::printLine(run, "For use with the Pellam CD-ROM Disk and The Zandrel BBS File Library");
    console::printLine(run, "Raken Software, Harbor City - telephone (555) 010-2510");
    console::printLine(run, "");
    console::printLine(run, "");

    DialogueAnswers answers = askQuestions(run);
    console::printLine(run, "Reading File Names.......");
    // Done once here, so every record carries the LIB name in capitals; keyword and uploader go in
    // as answered.
    answers.libName = upperCased(answers.libName);

    const std::string& subdir = answers.subdir;
    const std::string catalogName = catalogFileName(subdir);
    // Comes before the shell command, which is the first step to write to one of these names.
    files::refuseDeviceNames(run, {listingFileName(subdir), loginScriptName(subdir), catalogName});
    commands::runCommand(run, redirectedListingCommand(answers.drive, subdir));

    console::printLine(run, "Reading Descriptions from " + catalogName);
    files::openForInput(run, listingFile, listingFileName(subdir));
    files::openForOutput(run, records::loginScriptFile, loginScriptName(subdir));
    console::sendOutput(run);  // the catalog may be slow to come: its name is seen meanwhile
    files::openForInput(run, catalogFile, catalogName);
    loadCatalog(run, table);
    files::closeFile(run, catalogFile);
    console::printNumberLine(run, static_cast<float>(table.count));

    const int loggedCount = logListing(run, table, answers);
    files::closeAll(run);

    console::clearScreen(run);
    console::printLine(run, "Log File Created: " + loginScriptName(subdir));
    console::printText(run, "Number of Files: ");
    console::printNumberLine(run, static_cast<float>(loggedCount));
    console::printLine(run, "");
    console::printLine(run, "Type SHELFIN @C:\\RAKEN\\" + subdir + ".LOG to log these files into your Zandrel BBS.");
    // The listing was still open during the pass, so its deletion waits until closeAll has run.
    commands::runCommand(run, "DEL " + listingFileName(subdir));
    endings::endProgram(run);
}

}  // namespace raken::catalog_logger
