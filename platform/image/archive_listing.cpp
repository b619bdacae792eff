// libarchive reads forward only: it asks for directory sectors through the
// read callback and passes over file data through the skip callback, which
// moves the position without reading. The callbacks serve logical sectors
// from the sector reader and end the stream at the track's last whole sector.

#include "platform/image/archive_listing.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace platform::image {
namespace {

// The largest block handed to libarchive in one read; near the track's end a block is shorter.
constexpr std::size_t callbackBlock = 64 * 1024;

// One listing's state, passed to both callbacks as their data pointer. Reads and skips both
// advance position, but only reads draw on budget.
struct Stream {
    const libarchive::ArchiveLibrary& library;
    const SectorReader& reader;
    std::uint64_t end = 0;
    std::uint64_t position = 0;
    std::uint64_t budget = 0;
    std::vector<std::uint8_t> block;
};

// Returns the bytes served, 0 at the end of the track, or -1 with the reason set on the archive,
// where failureOf later finds it.
la_ssize_t readBlock(struct archive* archive, void* data, const void** buffer) {
    auto& stream = *static_cast<Stream*>(data);
    std::uint64_t left = stream.end - std::min(stream.position, stream.end);
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, callbackBlock));
    // A block that exceeds the remaining budget is refused whole, not shortened: a budget of
    // 100000 serves one block of 65536 and refuses the next full one. At the track's end count is
    // 0, which passes even with the budget spent, so libarchive sees a normal end.
    if (count > stream.budget) {
        stream.library.setError(archive, EFBIG, "the tree is larger than the reading allows");
        return -1;
    }
    // The block lives in the stream because libarchive goes on using the returned buffer after the
    // callback returns, until the next read.
    stream.block.resize(count);
    if (readLogicalBytes(stream.reader, stream.position, stream.block) != DosError::none) {
        stream.library.setError(archive, EIO, "a sector cannot be read");
        return -1;
    }
    stream.budget -= count;
    stream.position += count;
    *buffer = stream.block.data();
    return static_cast<la_ssize_t>(count);
}

la_int64_t skipBytes(struct archive*, void* data, la_int64_t request) {
    auto& stream = *static_cast<Stream*>(data);
    // Turned away before the cast below, which would make a negative request a huge unsigned one.
    if (request <= 0) return 0;
    std::uint64_t left = stream.end - std::min(stream.position, stream.end);
    // May be less than requested near the end; the true distance is returned so that libarchive's
    // position stays in step with the stream's.
    std::uint64_t skipped = std::min<std::uint64_t>(left, static_cast<std::uint64_t>(request));
    stream.position += skipped;
    return static_cast<la_int64_t>(skipped);
}

using ArchivePointer = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

std::string failureOf(const libarchive::ArchiveLibrary& library, struct archive* archive, const char* otherwise) {
    const char* why = library.errorString(archive);
    return why ? why : otherwise;
}

}  // namespace

ArchiveListing listWithArchive(const libarchive::ArchiveLibrary& library, const SectorReader& reader,
                               std::uint64_t readBudget, std::size_t maxEntries) {
    ArchiveListing listing;
    if (!library.loaded()) {
        listing.failure = library.failure();
        return listing;
    }
    // Declared before the archive so that it is destroyed after it: libarchive holds the stream's
    // address until it is freed. The division and multiplication drop a partial last sector.
    Stream stream{library, reader, logicalSize(reader) / logicalSectorSize * logicalSectorSize, 0, readBudget, {}};
    ArchivePointer archive(library.readNew(), library.readFree);
    if (!archive) {
        listing.failure = "libarchive could not start";
        return listing;
    }
    library.supportIso9660(archive.get());
    // Options reach only formats already registered, so this follows the ISO 9660 registration,
    // and it precedes opening so that the volume is read with both extensions off.
    if (library.setOptions(archive.get(), "iso9660:!joliet,iso9660:!rockridge") != ARCHIVE_OK ||
        library.open2(archive.get(), &stream, nullptr, readBlock, skipBytes, nullptr) != ARCHIVE_OK) {
        listing.failure = failureOf(library, archive.get(), "libarchive refused the image");
        return listing;
    }
    struct archive_entry* entry = nullptr;
    std::set<std::string> ambiguous;  // paths listed twice (an associated file and its file)
    for (;;) {
        int status = library.nextHeader(archive.get(), &entry);
        if (status == ARCHIVE_EOF) {
            listing.complete = true;
            break;
        }
        // A warning still yields a usable entry. The end is tested first, so a tree of exactly
        // maxEntries paths is complete and only a further header fails. Entries gathered before a
        // failure stay in the listing, with complete left false.
        if ((status != ARCHIVE_OK && status != ARCHIVE_WARN) || listing.entries.size() == maxEntries) {
            listing.failure = failureOf(library, archive.get(), "too many entries");
            break;
        }
        const char* path = library.entryPathname(entry);
        if (path == nullptr) continue;
        ArchiveEntry listed;
        listed.isDirectory = library.entryFiletype(entry) == AE_IFDIR;
        // A negative size becomes 0 before the cast to unsigned.
        listed.size = static_cast<std::uint64_t>(std::max<la_int64_t>(library.entrySize(entry), 0));
        listed.recorded = library.entryMtime(entry);
        if (!listing.entries.emplace(path, listed).second) ambiguous.insert(path);
    }
    // Erased only after the loop: erasing at the second sighting would let a third one enter as if
    // it were unique.
    for (const std::string& path : ambiguous) listing.entries.erase(path);
    return listing;
}

std::string archivePathOf(const std::string& folderPath, const std::string& identifier) {
    std::string name = identifier;
    // The version goes first because it hides the point: "README.;1" becomes "README." and then
    // "README". The size tests keep either step from leaving an empty name.
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ";1") == 0) name.resize(name.size() - 2);
    if (name.size() > 1 && name.back() == '.') name.pop_back();
    return folderPath.empty() ? name : folderPath + "/" + name;
}

// Folder paths and identifiers are matched to folders and entries by index, so these must still be
// in step with the tree when this runs. The listing's complete flag is not consulted; a partial
// listing updates the entries it reached.
void applyArchiveListing(RecordTree& tree, const ArchiveListing& listing) {
    for (std::size_t folder = 0; folder < tree.tree.folders.size(); ++folder) {
        DiscFolder& disc = tree.tree.folders[folder];
        for (std::size_t index = 0; index < disc.entries.size(); ++index) {
            DiscEntry& entry = disc.entries[index];
            auto listed =
                listing.entries.find(archivePathOf(tree.folderPaths[folder], tree.identifiers[folder][index]));
            if (listed == listing.entries.end()) continue;
            if (listed->second.isDirectory != entry.isDirectory) {
                // Clearing invalidates the entry reference, so the loop over this folder must end
                // here. Other folders are still processed.
                disc.entries.clear();
                disc.error = DosError::unknownMedium;
                tree.damaged = true;
                break;
            }
            entry.recorded = listed->second.recorded;
            // A file's size is held both in its folder entry and in the file table, and both are
            // set so that they agree. A folder's size is left alone.
            if (!entry.isDirectory) {
                entry.size = listed->second.size;
                tree.tree.files[entry.file].size = listed->second.size;
            }
        }
    }
}

}  // namespace platform::image
