// Naming goes through giveDosNames, on the same step a folder drive's
// listing takes (dosNamesInOrder), so an ISO name that is a valid 8.3 name is listed as it is
// and any other one (a long level 2 or 3 name, two points) gets its alias by
// the same numbering; each named entry keeps the place of its data beside it
// by the index the naming gives back. The
// way down from the root is kept while a path is followed: a folder whose
// extent is one of the folders on that way is a loop and is refused, as is a
// folder deeper than the limit, whatever other paths reach it.

#include "platform/image/dos_disc.h"

#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"

#include <algorithm>

namespace platform::image {
namespace {

std::unique_ptr<const DosDiscFolder> nameFolder(DiscFolder folder) {
    auto named = std::make_unique<DosDiscFolder>();
    named->selfRecorded = folder.selfRecorded;
    named->parentRecorded = folder.parentRecorded;
    if (folder.error != DosError::none) {
        named->listing.error = folder.error;
        return named;
    }
    // The versions are settled: the names are unique now.
    folder.byName = {};
    const std::vector<DosNamed> order = giveDosNames(folder.entries);
    named->listing.entries = std::move(folder.entries);
    named->places.reserve(order.size());
    for (const DosNamed& name : order) named->places.push_back(folder.places[name.index]);
    named->moreExtents = std::move(folder.moreExtents);
    return named;
}

// The folder at the extent, read and named at its first need.
const DosDiscFolder& folderAt(DosDisc& disc, DiscExtent directory) {
    auto [at, added] = disc.folders.try_emplace({directory.sector, directory.size});
    if (added) at->second = nameFolder(readDiscFolder(disc.disc.reader, directory, disc.limits));
    return *at->second;
}

// A path being followed from the root: the extents of the folders on the way.
struct Way {
    std::vector<std::uint32_t> sectors;
    const DosDiscFolder* folder = nullptr;
};

DosError startAtRoot(DosDisc& disc, Way& way) {
    if (disc.disc.error != DosError::none) return disc.disc.error;
    const DirectoryRecord& root = disc.disc.volume.root;
    way.sectors.assign(1, root.extent);
    way.folder = &folderAt(disc, {root.extent, root.size});
    return DosError::none;
}

// Steps into a subfolder of the way's folder.
DosError enter(DosDisc& disc, Way& way, const DiscPlace& place) {
    bool loops = std::find(way.sectors.begin(), way.sectors.end(), place.extent.sector) != way.sectors.end();
    if (loops || way.sectors.size() > disc.limits.maxDepth) return DosError::unknownMedium;
    way.sectors.push_back(place.extent.sector);
    way.folder = &folderAt(disc, place.extent);
    return DosError::none;
}

// Follows the parts from the root; the way ends at the folder that holds
// the last part.
DiscLookup follow(DosDisc& disc, const std::vector<std::string_view>& parts, Way& way) {
    if (DosError error = startAtRoot(disc, way); error != DosError::none) return {error};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DosDiscFolder& folder = *way.folder;
        if (folder.listing.error != DosError::none) return {folder.listing.error, &folder};
        const DosDirectoryEntry* entry = entryNamed(folder.listing, parts[i]);
        bool last = i + 1 == parts.size();
        if (entry == nullptr) return {last ? DosError::fileNotFound : DosError::pathNotFound, &folder};
        const DiscPlace& place = folder.places[static_cast<std::size_t>(entry - folder.listing.entries.data())];
        if (last) return {DosError::none, &folder, entry, &place};
        if (!entry->isDirectory) return {DosError::pathNotFound, &folder};
        if (DosError error = enter(disc, way, place); error != DosError::none) return {error, &folder};
    }
    return {DosError::none, way.folder};
}

}  // namespace

DosDisc makeDosDisc(OpenedDisc disc, const ReadLimits& limits) { return DosDisc{std::move(disc), limits, {}}; }

DiscLookup findOnDisc(DosDisc& disc, const std::vector<std::string_view>& parts) {
    Way way;
    return follow(disc, parts, way);
}

FolderLookup folderOnDisc(DosDisc& disc, const std::vector<std::string_view>& parts) {
    Way way;
    DiscLookup found = follow(disc, parts, way);
    if (found.error != DosError::none) return {found.error};
    if (found.entry != nullptr) {
        if (!found.entry->isDirectory) return {DosError::pathNotFound};
        if (DosError error = enter(disc, way, *found.place); error != DosError::none) return {error};
    }
    if (way.folder->listing.error != DosError::none) return {way.folder->listing.error};
    return {DosError::none, way.folder};
}

DiscFile fileOf(const DosDiscFolder& folder, const DosDirectoryEntry& entry, const DiscPlace& place) {
    DiscFile file;
    file.size = entry.size;
    file.interleaved = place.interleaved;
    file.extents.push_back(place.extent);
    auto more = folder.moreExtents.begin() + place.moreAt;
    file.extents.insert(file.extents.end(), more, more + place.moreCount);
    return file;
}

std::optional<std::string> dosVolumeLabel(std::string_view identifier) {
    std::string label = dos::upperCased(identifier.substr(0, 11));
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (label.empty()) return std::nullopt;
    return label;
}

}  // namespace platform::image
