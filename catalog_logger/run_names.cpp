/*
 * Plain string building without shared state: the two answers are capitalized first, the drive cut
 * to one character, and the other functions join what they are given without changing its case.
 */
#include "catalog_logger/run_names.h"

#include "common/run/bytes.h"

namespace raken::catalog_logger {

std::string takenDrive(std::string_view answer) { return upperCased(firstChars(answer, 1)); }

std::string takenSubdir(std::string_view answer) { return upperCased(answer); }

std::string listingCommand(std::string_view drive, std::string_view subdir) {
    return "DIR " + std::string(drive) + ":\\" + std::string(subdir);
}

std::string redirectedListingCommand(std::string_view drive, std::string_view subdir) {
    return listingCommand(drive, subdir) + " >" + listingFileName(subdir);
}

std::string listingFileName(std::string_view subdir) { return std::string(subdir) + ".DIR"; }

std::string loginScriptName(std::string_view subdir) { return std::string(subdir) + ".LOG"; }

// GAMES and GAMBIT both give GAM.CAT, so subdirectories alike in their first three characters name
// the same catalog.
std::string catalogFileName(std::string_view subdir) { return std::string(firstChars(subdir, 3)) + ".CAT"; }

}  // namespace raken::catalog_logger
