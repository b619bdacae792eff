/*
 * Builds the command text and file names from the typed answers by joining strings, with no checks
 * of its own.
 */
#include "zip_logger/zip_run_names.h"

#include "common/run/bytes.h"

namespace raken::zip_logger {

std::string zipListingCommand(std::string_view drive, std::string_view subdir) {
    return "dir " + std::string(drive) + ":\\" + std::string(subdir);
}

std::string redirectedZipListingCommand(std::string_view drive, std::string_view subdir) {
    // The file named here is the one the run opens next: e and games give "dir e:\games
    // >games.DIR".
    return zipListingCommand(drive, subdir) + " >" + zipListingFileName(subdir);
}

std::string zipListingFileName(std::string_view subdir) { return std::string(subdir) + ".DIR"; }

std::string zipLoginScriptName(std::string_view subdir) { return std::string(subdir) + ".LOG"; }

std::string zipCatalogPath(std::string_view subdir) {
    // Subdirectories with the same first three characters share a catalog: games and gamma both
    // give \raken\gam.cat.
    return "\\raken\\" + std::string(firstChars(subdir, 3)) + ".cat";
}

}  // namespace raken::zip_logger
