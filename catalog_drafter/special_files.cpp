/*
 * Turns a path's status into words for a note, with specialFileText's empty string becoming
 * specialFileKind's nullopt.
 */
#include "catalog_drafter/special_files.h"

namespace raken::drafter {

std::string specialFileText(platform::SpecialFile special) {
    switch (special) {
    case platform::SpecialFile::none: return {};
    case platform::SpecialFile::fifo: return "a FIFO";
    case platform::SpecialFile::deviceNode: return "a device node";
    case platform::SpecialFile::socket: return "a socket";
    }
    // A value that no case names ends here, and so counts as no special file.
    return {};
}

std::optional<std::string> specialFileKind(platform::Disk& disk, const std::string& dosPath) {
    const std::string text = specialFileText(disk.status(dosPath).special);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace raken::drafter
