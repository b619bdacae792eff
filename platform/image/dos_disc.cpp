// Naming goes through giveDosNames, the same step a folder drive's listing
// takes, so an ISO name that is a valid 8.3 name is listed as it is and any
// other one (a long level 2 or 3 name, two points) gets its alias by the same
// numbering. ISO 9660 names are unique within a folder once versions are
// gone, so the name maps each listed entry back to the disc's entry.

#include "platform/image/dos_disc.h"

#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"

namespace platform::image {
namespace {

DosDiscFolder nameFolder(const DiscFolder& folder) {
    DosDiscFolder named;
    if (folder.error != DosError::none) {
        named.listing.error = folder.error;
        return named;
    }
    std::unordered_map<std::string, std::size_t> byIsoName;
    named.listing.entries.reserve(folder.entries.size());
    for (std::size_t i = 0; i < folder.entries.size(); ++i) {
        const DiscEntry& entry = folder.entries[i];
        byIsoName.emplace(entry.name, i);
        DosDirectoryEntry listed;
        listed.hostName = entry.name;
        listed.isDirectory = entry.isDirectory;
        listed.size = entry.size;
        listed.modified = static_cast<std::time_t>(entry.recorded);
        named.listing.entries.push_back(std::move(listed));
    }
    giveDosNames(named.listing.entries);
    named.entries.reserve(named.listing.entries.size());
    for (std::size_t i = 0; i < named.listing.entries.size(); ++i) {
        const DosDirectoryEntry& listed = named.listing.entries[i];
        named.entries.push_back(folder.entries[byIsoName.at(listed.hostName)]);
        named.byDosName.emplace(dosNameOf(listed), i);
    }
    return named;
}

}  // namespace

std::shared_ptr<const DosDisc> makeDosDisc(OpenedDisc disc) {
    auto named = std::make_shared<DosDisc>();
    named->disc = std::move(disc);
    if (named->disc.tree.error == DosError::none) {
        named->folders.reserve(named->disc.tree.folders.size());
        for (const DiscFolder& folder : named->disc.tree.folders) named->folders.push_back(nameFolder(folder));
    }
    return named;
}

DiscLookup findOnDisc(const DosDisc& disc, const std::vector<std::string_view>& parts) {
    if (disc.disc.tree.error != DosError::none) return {disc.disc.tree.error};
    DiscLookup found;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DosDiscFolder& folder = disc.folders[found.folder];
        if (folder.listing.error != DosError::none) return {folder.listing.error, found.folder};
        auto at = folder.byDosName.find(dos::upperCased(parts[i]));
        bool last = i + 1 == parts.size();
        if (at == folder.byDosName.end()) {
            return {last ? DosError::fileNotFound : DosError::pathNotFound, found.folder};
        }
        const DiscEntry& entry = folder.entries[at->second];
        if (last) return {DosError::none, found.folder, &entry};
        if (!entry.isDirectory) return {DosError::pathNotFound, found.folder};
        found.folder = entry.folder;
    }
    return found;
}

}  // namespace platform::image
