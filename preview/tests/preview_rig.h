#pragma once
// What the preview's tests share: raken-preview and the two loggers run as a
// user runs them on a disc folder mapped as drive E: and a work folder as the
// current directory, the tab-separated report taken apart, the names a login
// script logs, and a folder's files as they stand.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <map>
#include <string>
#include <vector>

namespace raken::preview::tests {

using raken::tests::ProgramResult;
using raken::tests::TempFolder;

enum class Logger { catalog, zip };

// user: the user id to run as (unprivilegedUser), -1 as the test runs.
ProgramResult runPreview(const TempFolder& disc, const TempFolder& work, std::vector<std::string> arguments,
                         std::vector<std::string> extraEnvironment = {}, int user = -1);

// The logger with the drive and subdirectory answers as typed, "LIB" as the
// LIB name and fixed keyword and uploader, in the order it asks.
ProgramResult runLogger(Logger logger, const TempFolder& disc, const TempFolder& work, const std::string& drive,
                        const std::string& subdir, int user = -1, std::vector<std::string> extraEnvironment = {});

// A user to run as whom the modes of files refuse: "nobody" when the tests
// run as root, who may write everything; -1 (the test's own user) otherwise.
// Folders it must enter are opened to everyone with openToEveryone.
int unprivilegedUser();
void openToEveryone(const TempFolder& folder);

// The file names of the records of a login script written with LIB name "LIB".
std::vector<std::string> loggedNames(const std::string& loginScript);

struct TsvLine {
    std::string status, name, row, reason;
};

// The report's lines, each split at its three tabs; a line of another shape
// comes back with everything in reason and status "BAD".
std::vector<TsvLine> tsvLinesOf(const std::string& output);

// The names of the lines of one status, in report order.
std::vector<std::string> namesWithStatus(const std::vector<TsvLine>& lines, const std::string& status);

// The text filled up with blanks to the width.
std::string padded(std::string text, std::size_t width);

// A catalog line in the bundled catalogs' layout: the name, the size in
// columns 15-21, the date in 24-31, the description from 34, CR LF.
std::string catalogLine(const std::string& name, const std::string& description = "a description");

// Writes HOLD.COM into the work folder: an interpreter that holds the
// preview in its listing command. It notes the preview's process number in
// the notes folder's "preview" (written whole, then renamed there) and waits
// until a signal ends it. Gives the environment entry that makes it the
// interpreter.
std::string writeHoldingInterpreter(const TempFolder& work, const TempFolder& notes);

// Every file below the folder, relative path to bytes.
std::map<std::string, std::string> filesBelow(const TempFolder& folder);

// Every entry below the folder as a line: its path, kind, mode, and its
// bytes or a link's target; what "left unchanged" is checked against.
std::vector<std::string> folderListing(const TempFolder& folder);

}  // namespace raken::preview::tests
