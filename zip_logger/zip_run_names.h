#pragma once
// What the ZIP logger makes of its drive and subdirectory answers, which it
// uses exactly as typed: the listing command, and the names of the listing
// file, the login script and the catalog below \raken\ on the current drive.

#include <string>
#include <string_view>

namespace raken::zip_logger {

// "dir e:\games": the listing command before its output is sent anywhere.
std::string zipListingCommand(std::string_view drive, std::string_view subdir);

// The listing command with its output sent into the listing file, as run.
std::string redirectedZipListingCommand(std::string_view drive, std::string_view subdir);

// "games.DIR" and "games.LOG".
std::string zipListingFileName(std::string_view subdir);
std::string zipLoginScriptName(std::string_view subdir);

// "\raken\gam.cat": the first three characters of the subdirectory as typed.
std::string zipCatalogPath(std::string_view subdir);

}  // namespace raken::zip_logger
