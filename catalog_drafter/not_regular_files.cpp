#include "catalog_drafter/not_regular_files.h"

namespace raken::drafter {

std::string specialFileText(platform::SpecialFile special) {
    switch (special) {
    case platform::SpecialFile::none: return {};
    case platform::SpecialFile::fifo: return "a FIFO";
    case platform::SpecialFile::deviceNode: return "a device node";
    case platform::SpecialFile::socket: return "a socket";
    }
    return {};
}

std::string notRegularText(platform::Disk& disk, const std::string& dosPath) {
    const std::string text = specialFileText(disk.status(dosPath).special);
    return text.empty() ? "no regular file" : text;
}

}  // namespace raken::drafter
