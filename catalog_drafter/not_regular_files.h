#pragma once
// What the drafter never reads: a FIFO (its opening would wait for a writer
// that may never come), a device node or a socket standing in a folder of a
// drive. The listing tells them apart, so that they are never opened; any
// other file is opened through the disk's opening for regular files alone,
// which never waits and refuses whatever stands at the name by then.

#include "platform/interfaces/disk.h"

#include <string>

namespace raken::drafter {

// An opening for reading, through the text-file layer, that met no regular
// file: thrown by the drafter's disk (preview/regular_reads_disk.h).
struct NotRegularFile {
    std::string dosPath;
};

// What stands at a path that the opening for regular files refused: "a
// FIFO" and the others by its status, asked after the refusal, never before
// an opening; "no regular file" when the status no longer tells.
std::string notRegularText(platform::Disk& disk, const std::string& dosPath);

}  // namespace raken::drafter
