#pragma once
// What the drafter never opens: a FIFO (its opening would wait for a writer
// that may never come), a device node or a socket standing in a folder of a
// drive. Told from the path's status, without opening it.

#include "platform/interfaces/disk.h"

#include <optional>
#include <string>

namespace raken::drafter {

// "a FIFO", "a device node", "a socket"; empty for none.
std::string specialFileText(platform::SpecialFile special);

// The kind of special file a path names, or nothing for a file or folder
// (or a path whose status the drive refuses: its opening says why).
std::optional<std::string> specialFileKind(platform::Disk& disk, const std::string& dosPath);

}  // namespace raken::drafter
