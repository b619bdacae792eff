#pragma once
// The lines an existing catalog holds for the listed files, found by the
// name rule of the logger the draft is for: raken10's row names without
// regard to letter case, and of several rows for one file the row its resume
// search would reach in listing order (the first row of that name when the
// search would pass it over); raken25's catalog names byte for byte, the
// first line of a name. A line is kept byte for byte as the loggers read it.
// Every other line (titles, files no longer listed, rows no search uses) is
// not carried over, and named.

#include "catalog_drafter/draft_listing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::drafter {

// A line the old catalog holds for a listed file.
struct KeptLine {
    std::uint32_t file = 0;  // the listed file's index
    int lineNumber = 0;
    std::string line;  // byte for byte
};

struct OldCatalog {
    std::string path;  // its full DOS path
    int lineCount = 0;
    // The lines of the listed files that have one, in listing order.
    std::vector<KeptLine> kept;
    // The lines not carried over, "line 1:  GAMES of 1995", the first few
    // hundred of them; notCarriedCount counts them all.
    std::vector<std::string> notCarried;
    int notCarriedCount = 0;
};

// Reads the catalog named by a DOS name (relative to the current directory)
// with the loggers' text-file rules. A catalog that cannot be read, or that
// names a device, is a DraftFailure.
OldCatalog readOldCatalog(RunContext& run, std::string_view name, const std::vector<platform::DosDirectoryEntry>& files,
                          Logger logger);

}  // namespace raken::drafter
