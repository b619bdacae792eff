#include "catalog_logger/catalog_run.h"

#include "catalog_logger/catalog_table.h"
#include "catalog_logger/listing_line.h"
#include "common/bytes.h"
#include "common/console/console.h"
#include "common/console/dialogue.h"
#include "common/errors/fatal.h"
#include "common/errors/run_error.h"
#include "common/files/command.h"
#include "common/files/files.h"
#include "common/run_context.h"

#include <new>

namespace raken::catalog_logger {

namespace {

constexpr int listingFile = 1;
constexpr int loginScript = 3;

CatalogTable setUpCatalogTable(RunContext& run) {
    try {
        return makeCatalogTable();
    } catch (const std::bad_alloc&) {
        errors::raiseRunError(run, errors::outOfMemory, CallSite::here());
    }
}

DialogueAnswers askQuestions(RunContext& run) {
    DialogueAnswers answers;
    answers.drive =
        upperCased(firstChars(console::askAnswer(run, "Enter the drive letter of your CD ROM (no colon): "), 1));
    answers.libName = console::askAnswer(run, "Enter the LIB name these files will be logged into: ");
    console::printLine(run, "");
    answers.subdir = upperCased(console::askAnswer(run, "Enter the name of the subdirectory on the CD ROM to log-in"));
    console::printLine(run, "");
    answers.keyword = console::askAnswer(run, "Enter the keyword to use with files in this directory: ");
    console::printLine(run, "");
    answers.uploader = console::askAnswer(run, "Enter the name of the uploader for the ZBBS LIB directory: ");
    console::printLine(run, "");
    return answers;
}

// One pass over the listing, one line held at a time.
void logListing(RunContext& run, const CatalogTable& table, CatalogSearch& search, const DialogueAnswers& answers) {
    std::string line;
    while (!files::atEnd(run, listingFile)) {
        files::readLineInto(run, listingFile, 0, line);
        std::string_view cut = firstChars(line, listingLineWidth);
        if (!isEntryLine(cut)) continue;
        matchListingName(run, table, search, answers, buildListingName(cut));
    }
}

}  // namespace

void runCatalogLogger(RunContext& run) {
    console::clearScreen(run);
    CatalogTable table = setUpCatalogTable(run);
    CatalogSearch search;

    console::printLine(run, "RAKEN v1.0 - written by the Raken Software team");
    console::printLine(run, "For use with the Pellam CD-ROM Disk and The Zandrel BBS File Library");
    console::printLine(run, "Raken Software, Harbor City - telephone (555) 010-2510");
    console::printLine(run, "");
    console::printLine(run, "");

    DialogueAnswers answers = askQuestions(run);
    console::printLine(run, "Reading File Names.......");
    answers.libName = upperCased(answers.libName);

    const std::string& subdir = answers.subdir;
    files::runCommand(run, "DIR " + answers.drive + ":\\" + subdir + " >" + subdir + ".DIR");

    const std::string catalogName = std::string(firstChars(subdir, 3)) + ".CAT";
    console::printLine(run, "Reading Descriptions from " + catalogName);
    files::openForInput(run, listingFile, subdir + ".DIR");
    files::openForOutput(run, loginScript, subdir + ".LOG");
    files::openForInput(run, catalogFile, catalogName);
    loadCatalog(run, table);
    files::closeFile(run, catalogFile);
    console::printNumberLine(run, static_cast<float>(table.count));

    logListing(run, table, search, answers);
    files::closeAll(run);

    console::clearScreen(run);
    console::printLine(run, "Log File Created: " + subdir + ".LOG");
    console::printText(run, "Number of Files: ");
    console::printNumberLine(run, static_cast<float>(search.loggedCount));
    console::printLine(run, "");
    console::printLine(run, "Type SHELFIN @C:\\RAKEN\\" + subdir + ".LOG to log these files into your Zandrel BBS.");
    files::runCommand(run, "DEL " + subdir + ".DIR");
    console::endProgram(run);
}

}  // namespace raken::catalog_logger
