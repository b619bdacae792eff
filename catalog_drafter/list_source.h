#pragma once
// The description lists read for the listed files: each name a list writes
// matched to a file by its DOS name, or by the host name behind its alias
// (the long names that DESCRIPT.ION quotes), letter case aside; the first
// description a list gives a file is its description there, and a
// placeholder ("No description available") counts as none. Only the
// descriptions found are kept, each with the file it describes.

#include "catalog_drafter/draft_listing.h"
#include "platform/interfaces/disk.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace raken::drafter {

// The listed files by the names a list may call them: three indexes of
// the files, sorted by DOS name, by host name and by host name without
// regard to letter case, four bytes a file each.
class ListedNames {
public:
    explicit ListedNames(const std::vector<platform::DosDirectoryEntry>& files);
    // The file a list's name stands for: its DOS name in any letter case,
    // else its host name exactly, else its host name in any letter case when
    // only one file has it; -1 for none.
    long fileOf(std::string_view name) const;

private:
    const std::vector<platform::DosDirectoryEntry>& files_;
    std::vector<std::uint32_t> byDosName_;
    std::vector<std::uint32_t> byHostName_;
    std::vector<std::uint32_t> byFoldedHostName_;
};

struct ListDescription {
    std::uint32_t file = 0;  // the listed file's index
    int lineNumber = 0;
    std::string description;
};

struct ReadList {
    platform::DosError error = platform::DosError::none;  // the opening or a read refused
    std::string special{};                                // "a FIFO": no regular file, not read
    std::vector<ListDescription> found;                   // in the order of the list
    std::vector<std::string> notes;                       // what was passed over, and why
};

// Reads the list at a full DOS path; room is how many characters of
// description a catalog line holds. A file marked in described is passed
// over, and every file the list describes is marked, so that of several
// lists read in turn the first to describe a file keeps it.
ReadList readDescriptionList(platform::Disk& disk, const std::string& dosPath, const ListedNames& names,
                             std::size_t room, std::vector<bool>& described);

}  // namespace raken::drafter
