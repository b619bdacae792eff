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

ProgramResult runPreview(const TempFolder& disc, const TempFolder& work, std::vector<std::string> arguments,
                         std::vector<std::string> extraEnvironment = {});

// The logger with the drive and subdirectory answers as typed, "LIB" as the
// LIB name and fixed keyword and uploader, in the order it asks.
ProgramResult runLogger(Logger logger, const TempFolder& disc, const TempFolder& work, const std::string& drive,
                        const std::string& subdir);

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

// Every file below the folder, relative path to bytes.
std::map<std::string, std::string> filesBelow(const TempFolder& folder);

}  // namespace raken::preview::tests
