#include "catalog_drafter/special_files.h"

namespace raken::drafter {

std::optional<std::string> specialFileKind(platform::Disk& disk, const std::string& dosPath) {
    switch (disk.status(dosPath).special) {
    case platform::SpecialFile::none: return std::nullopt;
    case platform::SpecialFile::fifo: return "a FIFO";
    case platform::SpecialFile::deviceNode: return "a device node";
    case platform::SpecialFile::socket: return "a socket";
    }
    return std::nullopt;
}

}  // namespace raken::drafter
