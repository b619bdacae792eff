#pragma once
// The drive of a disc image file: an ISO, a BIN of raw sectors or a cue sheet
// naming one, read in place and never written. The image is opened and its
// tree read and named once, when the drive is first used; every later listing
// and lookup is answered from that, and a file's data is read from the image
// as it is asked for.

#include "platform/disk/drive.h"
#include "platform/image/disc_tree.h"

#include <memory>
#include <string>

namespace platform {

// Every write (an opening for writing, a creation, a removal of a file that
// exists) is writeProtected. A missing image is driveNotReady; a file that is
// no disc image is unknownMedium for everything, a damaged folder for what
// lies in it and below.
std::unique_ptr<Drive> makeImageDrive(const std::string& imagePath, const image::ReadLimits& limits = {});

}  // namespace platform
