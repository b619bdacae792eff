#pragma once
// What the catalog logger makes of its drive and subdirectory answers: the
// drive and subdirectory as it takes them, the listing command, and the names
// of the listing file, the login script and the catalog.

#include <string>
#include <string_view>

namespace raken::catalog_logger {

// The first character of the drive answer, in capitals ("e:" gives "E").
std::string takenDrive(std::string_view answer);

// The subdirectory answer in capitals.
std::string takenSubdir(std::string_view answer);

// "DIR E:\GAMES": the listing command before its output is sent anywhere.
std::string listingCommand(std::string_view drive, std::string_view subdir);

// The listing command with its output sent into the listing file, as run.
std::string redirectedListingCommand(std::string_view drive, std::string_view subdir);

// "GAMES.DIR", "GAMES.LOG", and the catalog "GAM.CAT" in the current directory.
std::string listingFileName(std::string_view subdir);
std::string loginScriptName(std::string_view subdir);
std::string catalogFileName(std::string_view subdir);

}  // namespace raken::catalog_logger
