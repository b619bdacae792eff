#pragma once
// The drive of a disc image file: an ISO, a BIN of raw sectors or a cue sheet
// naming one, read in place and never written. The image file is the one the
// run opened at its start; its data track and volume descriptor are read at
// the drive's first use, each folder when a name in it is first needed, and
// kept; a file's data are read from the image as they are asked for.

#include "platform/disk/drive.h"
#include "platform/disk/drive_kind.h"
#include "platform/image/disc_folder.h"

#include <memory>
#include <string>

namespace platform {

// Every write (an opening for writing, a creation, a removal of a file that
// exists) is writeProtected. A missing image is driveNotReady; a file that is
// no disc image is unknownMedium for everything, a damaged folder for what
// lies in it and below.
std::unique_ptr<Drive> makeImageDrive(std::shared_ptr<const OpenedRoot> root, const image::ReadLimits& limits = {});

// The same on an image path opened here (tests and benchmarks).
std::unique_ptr<Drive> makeImageDrive(const std::string& imagePath, const image::ReadLimits& limits = {});

}  // namespace platform
