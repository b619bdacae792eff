#include "preview/listing_hosts.h"

#include <memory>

namespace raken::preview {

std::string ListingHosts::hostNameOf(std::string_view listingName) {
    if (folder_.empty() || listingName.find('~') == std::string_view::npos) return {};
    if (!hostNames_) {
        hostNames_.emplace();
        // The names alone tell the aliases: no entry's size or time is asked for.
        const std::shared_ptr<const platform::DosDirectory> folder = disk_.listNames(folder_);
        for (const platform::DosDirectoryEntry& entry : folder->entries) {
            if (entry.base.find('~') == std::string::npos) continue;
            hostNames_->emplace(entry.base + "." + entry.extension, entry.hostName);
        }
    }
    auto found = hostNames_->find(std::string(listingName));
    return found == hostNames_->end() ? std::string() : found->second;
}

}  // namespace raken::preview
