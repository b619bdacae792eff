#pragma once
// One description list read for the listed files: each name the list writes
// matched to a file by its DOS name, or by the host name behind its alias
// (the long names that DESCRIPT.ION quotes), letter case aside; the first
// description a list gives a file is its description there, and a
// placeholder ("No description available") counts as none.

#include "catalog_drafter/draft_listing.h"
#include "platform/interfaces/disk.h"

#include <optional>
#include <string>
#include <vector>

namespace raken::drafter {

struct ListDescription {
    std::string description;
    int lineNumber = 0;
};

struct ReadList {
    platform::DosError error = platform::DosError::none;  // the opening or a read refused
    std::string special{};                                // "a FIFO": no regular file, not read
    std::vector<std::optional<ListDescription>> found;    // per listed file
    std::vector<std::string> notes;                       // what was passed over, and why
};

// Reads the list at a full DOS path; room is how many characters of
// description a catalog line holds.
ReadList readDescriptionList(platform::Disk& disk, const std::string& dosPath, const std::vector<ListedFile>& files,
                             std::size_t room);

}  // namespace raken::drafter
