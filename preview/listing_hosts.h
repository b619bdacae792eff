#pragma once
// The host names behind the aliases of the listed folder, for the hint of a
// row that names a file by its long host name where DOS lists an alias. The
// folder's names alone are read, once, when the first alias asks, and not at
// all when the listing shows none.

#include "platform/interfaces/disk.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace raken::preview {

class ListingHosts {
public:
    // listedFolder: the full DOS path DIR lists; empty for none.
    ListingHosts(platform::Disk& disk, std::string listedFolder) : disk_(disk), folder_(std::move(listedFolder)) {}

    // The host name of the file DOS lists as this alias ("LONGNA~2.ZIP");
    // empty for a name that is no alias or not found.
    std::string hostNameOf(std::string_view listingName);

private:
    platform::Disk& disk_;
    std::string folder_;
    std::optional<std::unordered_map<std::string, std::string>> hostNames_;
};

}  // namespace raken::preview
