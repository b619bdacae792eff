#pragma once
// The folder that holds a cue sheet, sealed as a folder drive is: the BIN a
// sheet names is opened beneath it, so a name of the sheet never reaches a
// host file elsewhere (through a link leading out, "..", or a magic link of
// /proc), and only a regular file is taken.

#include "platform/image/data_track.h"
#include "platform/image/image_file.h"

#include <memory>
#include <string>

namespace platform {

// Opens the names of the sheet opened as `sheet` (mapped as hostPath) beneath
// the folder that holds it. The folder is found at the first name asked: the
// folder of the sheet's real path, checked to hold the very file opened. A
// name not found as written is looked for in any letter case in its folder
// (sheets written where case does not count name "DISC.BIN" for disc.bin).
// Missing, or leading out of the folder: driveNotReady; no regular file:
// unknownMedium.
image::OpenBelowSheet openerBelowSheet(std::shared_ptr<const image::ImageFile> sheet, std::string hostPath);

}  // namespace platform
