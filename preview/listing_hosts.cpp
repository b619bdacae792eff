#include "preview/listing_hosts.h"

namespace raken::preview {

std::string ListingHosts::hostNameOf(std::string_view listingName) {
    if (folder_.empty() || listingName.find('~') == std::string_view::npos) return {};
    if (!hostNames_) {
        hostNames_.emplace();
        for (const platform::DosDirectoryEntry& entry : disk_.list(folder_).entries) {
            if (entry.base.find('~') == std::string::npos) continue;
            hostNames_->emplace(entry.base + "." + entry.extension, entry.hostName);
        }
    }
    auto found = hostNames_->find(std::string(listingName));
    return found == hostNames_->end() ? std::string() : found->second;
}

}  // namespace raken::preview
