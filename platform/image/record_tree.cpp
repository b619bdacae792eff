// The walk over the directory records goes breadth first from the root, so
// that folders are read in about the order they lie on a disc. A folder whose
// extent was seen before is a loop (or two folders sharing data, which no
// disc does) and is marked damaged instead of read again.

#include "platform/image/record_tree.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace platform::image {
namespace {

// Builds the tree with a queue in place of recursion: readRecordTree queues the root, readFolder
// reads and parses the folder at the front, and takeRecords turns its records into entries,
// queueing subfolders through addSubfolder. The steps share one Walk, in which folders,
// folderPaths and identifiers grow together, so that one index serves all three. A folder
// therefore has to be added before it can be queued or marked damaged. Damage empties the folder
// it is found in, and the walk goes on with the rest.
struct PendingFolder {
    std::uint32_t parent = 0;  // the root is its own parent
    std::uint32_t folder = 0;
    std::uint32_t extent = 0;
    std::uint32_t size = 0;
    std::size_t depth = 0;
};

struct Walk {
    const SectorReader& reader;
    const ReadLimits& limits;
    RecordTree result;
    std::deque<PendingFolder> pending;
    // Start sectors only, entered when a folder is queued rather than when it is read, so that no
    // extent waits in the queue twice.
    std::set<std::uint32_t> seenExtents;
    std::size_t records = 0;
};

// The one-byte identifiers 0 and 1 stand for "." and "..". The zero needs the counted constructor,
// as a literal would end at it and give an empty string.
bool isSelfOrParent(const std::string& identifier) { return identifier == std::string(1, '\0') || identifier == "\1"; }

// Entries and identifiers are emptied together because they run parallel. Folders and files
// already added keep their slots, so other indices stay valid.
void markDamaged(Walk& walk, std::uint32_t folder) {
    DiscFolder& damaged = walk.result.tree.folders[folder];
    damaged.entries.clear();
    damaged.error = DosError::unknownMedium;
    walk.result.identifiers[folder].clear();
    walk.result.damaged = true;
}

std::uint32_t addFolder(Walk& walk, const std::string& path, std::int64_t recorded) {
    auto index = static_cast<std::uint32_t>(walk.result.tree.folders.size());
    walk.result.tree.folders.push_back({{}, recorded, DosError::none});
    walk.result.folderPaths.push_back(path);
    walk.result.identifiers.emplace_back();
    return index;
}

// Adds a subfolder, queued for reading unless its extent was seen already.
void addSubfolder(Walk& walk, std::uint32_t parent, const DirectoryRecord& record, DiscEntry& entry,
                  std::size_t depth) {
    const std::string& parentPath = walk.result.folderPaths[parent];
    std::string path = parentPath.empty() ? entry.name : parentPath + "/" + entry.name;
    // Growing folderPaths can move its strings, so parentPath must not be used from here on.
    entry.folder = addFolder(walk, path, record.recorded);
    if (!walk.seenExtents.insert(record.extent).second) {
        markDamaged(walk, entry.folder);
        return;
    }
    walk.pending.push_back({parent, entry.folder, record.extent, record.size, depth + 1});
}

// Puts the file's extents in place; a later version of the same name replaces
// an earlier one.
void setFile(Walk& walk, const std::vector<DirectoryRecord>& chain, DiscEntry& entry, bool reuse) {
    DiscFile file;
    for (const DirectoryRecord& record : chain) {
        file.extents.push_back({record.extent, record.size});
        file.size += record.size;
        // One interleaved extent marks the whole file.
        file.interleaved = file.interleaved || record.interleaved;
    }
    entry.size = file.size;
    if (!reuse) {
        entry.file = static_cast<std::uint32_t>(walk.result.tree.files.size());
        walk.result.tree.files.push_back(std::move(file));
    } else {
        // The entry keeps its file index, so the replaced version leaves no unused file behind.
        walk.result.tree.files[entry.file] = std::move(file);
    }
}

// The folder's entries from its records; false when they are malformed.
bool takeRecords(Walk& walk, const PendingFolder& folder, const std::vector<DirectoryRecord>& records) {
    std::unordered_map<std::string, std::pair<std::size_t, std::uint32_t>> byName;  // index, version
    std::vector<DirectoryRecord> chain;
    for (const DirectoryRecord& record : records) {
        if (isSelfOrParent(record.identifier)) {
            if (!chain.empty()) return false;
            continue;
        }
        // Every record of a chain must repeat the first one's identifier, version included; the
        // chain ends at the record without the moreExtents flag.
        if (!chain.empty() && chain.front().identifier != record.identifier) return false;
        chain.push_back(record);
        if (record.flags & recordFlag::moreExtents) continue;
        const DirectoryRecord& first = chain.front();
        bool isDirectory = first.flags & recordFlag::directory;
        std::optional<IsoName> name = isoNameOf(first.identifier);
        if (!name || (isDirectory && chain.size() > 1)) return false;
        // Tested once the chain is complete, so all extents of a hidden file go with it, and
        // before byName, so it cannot displace a visible entry of the same name.
        if (first.flags & (recordFlag::hidden | recordFlag::associated)) {
            chain.clear();
            continue;
        }
        auto known = byName.find(name->name);
        bool replaces = known != byName.end();
        if (replaces) {
            DiscEntry& earlier = walk.result.tree.folders[folder.folder].entries[known->second.first];
            // With A.TXT;1, A.TXT;3 and A.TXT;2 in this order, 3 replaces 1 in place and 2 is
            // dropped, since 2 <= 3.
            if (isDirectory || earlier.isDirectory || name->version <= known->second.second) {
                chain.clear();  // a name recorded twice: the first stands
                continue;
            }
            known->second.second = name->version;
            earlier.recorded = first.recorded;
            walk.result.identifiers[folder.folder][known->second.first] = first.identifier;
            setFile(walk, chain, earlier, true);
            chain.clear();
            continue;
        }
        DiscEntry entry{name->name, isDirectory, 0, first.recorded, 0, 0};
        if (isDirectory) {
            addSubfolder(walk, folder.folder, first, entry, folder.depth);
        } else {
            setFile(walk, chain, entry, false);
        }
        // Fetched only now: addSubfolder may have grown the folders and moved this one.
        std::vector<DiscEntry>& entries = walk.result.tree.folders[folder.folder].entries;
        byName.emplace(entry.name, std::make_pair(entries.size(), name->version));
        entries.push_back(std::move(entry));
        walk.result.identifiers[folder.folder].push_back(first.identifier);
        chain.clear();
    }
    // A chain still open here announced an extent that never came.
    return chain.empty();
}

void readFolder(Walk& walk, const PendingFolder& folder) {
    // A folder queued before its parent was found damaged is no longer in the
    // tree: reading it would only spend the limits.
    if (folder.parent != folder.folder && walk.result.tree.folders[folder.parent].error != DosError::none) return;
    // The subtraction cannot wrap, as directoryBytes grows only by sizes that passed this test. It
    // also comes before the buffer is allocated, so a recorded size cannot demand more memory than
    // the limit.
    if (folder.depth > walk.limits.maxDepth || folder.size == 0 ||
        folder.size > walk.limits.maxDirectoryBytes - walk.result.directoryBytes) {
        markDamaged(walk, folder.folder);
        return;
    }
    walk.result.directoryBytes += folder.size;
    std::vector<std::uint8_t> bytes(folder.size);
    DosError error = readLogicalBytes(walk.reader, std::uint64_t{folder.extent} * logicalSectorSize, bytes);
    if (error != DosError::none) {
        markDamaged(walk, folder.folder);
        // Set after markDamaged, which would overwrite it with unknownMedium.
        walk.result.tree.folders[folder.folder].error = error;
        return;
    }
    ParsedDirectory parsed = parseDirectory(bytes, walk.limits.maxRecords - walk.records);
    // Counted even when the folder proves malformed, so damaged folders use up the limit too.
    walk.records += parsed.records.size();
    if (parsed.malformed || !takeRecords(walk, folder, parsed.records)) markDamaged(walk, folder.folder);
}

bool isForbiddenInName(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '/' || c == '\\';
}

}  // namespace

std::optional<IsoName> isoNameOf(const std::string& identifier) {
    IsoName iso;
    std::size_t semicolon = identifier.find(';');
    iso.name = identifier.substr(0, semicolon);
    if (semicolon != std::string::npos) {
        std::string digits = identifier.substr(semicolon + 1);
        for (char c : digits) {
            // Testing before the multiplication keeps the version at 1,000,009 or less. A bad
            // character or an overlong number gives version 0, but the name stands.
            if (c < '0' || c > '9' || iso.version > 100000) {
                iso.version = 0;
                break;
            }
            iso.version = iso.version * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    if (!iso.name.empty() && iso.name.back() == '.') iso.name.pop_back();
    // Checked after the point is removed, so "..." is refused as well, having become "..".
    if (iso.name.empty() || iso.name == "." || iso.name == "..") return std::nullopt;
    for (char c : iso.name) {
        if (isForbiddenInName(c)) return std::nullopt;
    }
    return iso;
}

RecordTree readRecordTree(const SectorReader& reader, const PrimaryVolume& volume, const ReadLimits& limits) {
    Walk walk{reader, limits, {}, {}, {}, 0};
    walk.result.tree.volumeLabel = volume.label;
    walk.result.tree.serial = volume.serial;
    std::uint32_t root = addFolder(walk, "", volume.root.recorded);
    // A subfolder that points back to the root is thus caught as a loop.
    walk.seenExtents.insert(volume.root.extent);
    walk.pending.push_back({root, root, volume.root.extent, volume.root.size, 0});
    while (!walk.pending.empty()) {
        PendingFolder folder = walk.pending.front();
        walk.pending.pop_front();
        readFolder(walk, folder);
    }
    // A member is not moved implicitly on return; without the move the whole tree would be copied.
    return std::move(walk.result);
}

}  // namespace platform::image
