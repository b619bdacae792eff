#pragma once
// The disc's tree as libarchive's ISO 9660 reader lists it, fed the logical
// sectors of the track through a read and a skip callback, so that it reads
// an ISO and a BIN alike. Only the ISO 9660 names are asked for: Joliet and
// Rock Ridge are switched off.

#include "platform/image/record_tree.h"
#include "platform/image/sector_reader.h"
#include "platform/libarchive/archive_library.h"

#include <cstdint>
#include <map>
#include <string>

namespace platform::image {

struct ArchiveEntry {
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::int64_t recorded = 0;
};

struct ArchiveListing {
    // By path as libarchive gives it ("GAMES/CHESS.ZIP"); a path it lists twice
    // (an associated file beside its file) is left out.
    std::map<std::string, ArchiveEntry> entries;
    bool complete = false;  // libarchive read to the end of the tree
    std::string failure;    // libarchive's reason when it did not
};

// Lists the tree with libarchive. It reads at most readBudget bytes (skipping
// over file data costs nothing) and lists at most maxEntries entries; past
// either, or when the library could not be loaded, the listing is incomplete.
ArchiveListing listWithArchive(const libarchive::ArchiveLibrary& library, const SectorReader& reader,
                               std::uint64_t readBudget, std::size_t maxEntries);

// The path libarchive gives the entry of a recorded identifier in a folder:
// ";1" and then a trailing point removed, other versions kept ("A.TXT;2").
std::string archivePathOf(const std::string& folderPath, const std::string& identifier);

// Takes libarchive's sizes and times for the entries of the record tree that
// it lists; an entry that it lists as the other kind (file or folder) marks
// the folder damaged. Entries it does not list keep the records' values.
void applyArchiveListing(RecordTree& tree, const ArchiveListing& listing);

}  // namespace platform::image
