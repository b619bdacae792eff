// A folder's directory records are read in pieces of whole sectors, so that a
// large folder never needs its whole extent in memory beside its entries,
// and taken one by one: "." and ".." give the folder's own times, a chain of
// records flagged "more extents" is one file, and a later version of a name
// replaces an earlier one.

#include "platform/image/disc_folder.h"

#include "platform/image/directory_record.h"

#include <algorithm>

namespace platform::image {
namespace {

// Sectors read from a directory in one host read.
constexpr std::uint32_t sectorsPerPiece = 64;

bool isForbiddenInName(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '/' || c == '\\';
}

// The folder being read: what the records gave so far, and the records of a
// file whose extents go on.
struct FolderReading {
    DiscFolder folder;
    std::vector<std::uint32_t> versions;  // beside folder.entries
    std::vector<DirectoryRecord> chain;
    std::size_t records = 0;
};

// Puts a file's extents in its place.
void placeFile(DiscFolder& folder, const std::vector<DirectoryRecord>& chain, DosDirectoryEntry& entry,
               DiscPlace& place) {
    place = {{chain.front().extent, chain.front().size}, 0, 0, false};
    entry.size = 0;
    for (const DirectoryRecord& record : chain) {
        entry.size += record.size;
        place.interleaved = place.interleaved || record.interleaved;
    }
    if (chain.size() > 1) {
        place.moreAt = static_cast<std::uint32_t>(folder.moreExtents.size());
        place.moreCount = static_cast<std::uint32_t>(chain.size() - 1);
        for (std::size_t i = 1; i < chain.size(); ++i) folder.moreExtents.push_back({chain[i].extent, chain[i].size});
    }
}

// Takes the entry that a whole chain of records (one record for any but a
// file in several extents) gives; false when it is malformed.
bool takeEntry(FolderReading& reading) {
    const DirectoryRecord& first = reading.chain.front();
    bool isDirectory = first.flags & recordFlag::directory;
    std::optional<IsoName> name = isoNameOf(first.identifier);
    if (!name || (isDirectory && reading.chain.size() > 1)) return false;
    if (first.flags & (recordFlag::hidden | recordFlag::associated)) return true;
    DiscFolder& folder = reading.folder;
    auto known = folder.byName.find(name->name);
    if (known != folder.byName.end()) {
        // A name recorded twice: the first stands, unless a file's later version follows.
        std::uint32_t index = known->second;
        DosDirectoryEntry& earlier = folder.entries[index];
        if (isDirectory || earlier.isDirectory || name->version <= reading.versions[index]) return true;
        reading.versions[index] = name->version;
        earlier.modified = static_cast<std::time_t>(first.recorded);
        placeFile(folder, reading.chain, earlier, folder.places[index]);
        return true;
    }
    DosDirectoryEntry entry;
    entry.isDirectory = isDirectory;
    entry.modified = static_cast<std::time_t>(first.recorded);
    DiscPlace place;
    if (isDirectory) {
        place.extent = {first.extent, first.size};
    } else {
        placeFile(folder, reading.chain, entry, place);
    }
    folder.byName.emplace(name->name, static_cast<std::uint32_t>(folder.entries.size()));
    entry.hostName = std::move(name->name);
    folder.entries.push_back(std::move(entry));
    folder.places.push_back(place);
    reading.versions.push_back(name->version);
    return true;
}

// Takes one record; false when the folder is malformed by it.
bool takeRecord(FolderReading& reading, DirectoryRecord record) {
    const std::string& identifier = record.identifier;
    bool self = identifier == std::string(1, '\0');
    if (self || identifier == "\1") {
        if (!reading.chain.empty()) return false;
        (self ? reading.folder.selfRecorded : reading.folder.parentRecorded) = record.recorded;
        return true;
    }
    if (!reading.chain.empty() && reading.chain.front().identifier != identifier) return false;
    bool more = record.flags & recordFlag::moreExtents;
    reading.chain.push_back(std::move(record));
    if (more) return true;
    bool taken = takeEntry(reading);
    reading.chain.clear();
    return taken;
}

DiscFolder damaged(DosError error) {
    DiscFolder folder;
    folder.error = error;
    return folder;
}

}  // namespace

std::optional<IsoName> isoNameOf(const std::string& identifier) {
    IsoName iso;
    std::size_t semicolon = identifier.find(';');
    iso.name = identifier.substr(0, semicolon);
    if (semicolon != std::string::npos) {
        std::string digits = identifier.substr(semicolon + 1);
        for (char c : digits) {
            if (c < '0' || c > '9' || iso.version > 100000) {
                iso.version = 0;
                break;
            }
            iso.version = iso.version * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    if (!iso.name.empty() && iso.name.back() == '.') iso.name.pop_back();
    if (iso.name.empty() || iso.name == "." || iso.name == "..") return std::nullopt;
    for (char c : iso.name) {
        if (isForbiddenInName(c)) return std::nullopt;
    }
    return iso;
}

DiscFolder readDiscFolder(const SectorReader& reader, DiscExtent directory, const ReadLimits& limits) {
    std::uint64_t start = std::uint64_t{directory.sector} * logicalSectorSize;
    std::uint64_t available = logicalSize(reader);
    if (directory.size == 0 || start > available || directory.size > available - start) {
        return damaged(DosError::unknownMedium);
    }
    FolderReading reading;
    std::vector<std::uint8_t> piece;
    for (std::uint64_t done = 0; done < directory.size;) {
        std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>(directory.size - done, std::uint64_t{sectorsPerPiece} * logicalSectorSize));
        piece.resize(count);
        if (DosError error = readLogicalBytes(reader, start + done, piece); error != DosError::none) {
            return damaged(error);
        }
        done += count;
        ParsedDirectory parsed = parseDirectory(piece, limits.maxFolderRecords - reading.records);
        reading.records += parsed.records.size();
        if (parsed.malformed) return damaged(DosError::unknownMedium);
        for (DirectoryRecord& record : parsed.records) {
            if (!takeRecord(reading, std::move(record))) return damaged(DosError::unknownMedium);
        }
    }
    if (!reading.chain.empty()) return damaged(DosError::unknownMedium);
    return std::move(reading.folder);
}

}  // namespace platform::image
