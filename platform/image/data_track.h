#pragma once
// The data track of a disc image named by a host path, found by content: a
// file whose text parses as a cue sheet leads to the BIN it names and the
// track's start there; any other file is an image itself, its layout found
// from byte 0 (an ISO, or a BIN named directly).

#include "platform/image/sector_reader.h"
#include "platform/interfaces/dos_error.h"

#include <string>

namespace platform::image {

struct OpenedTrack {
    SectorReader reader;  // file null when error is set
    DosError error = DosError::none;
};

// Opens the image or cue sheet and finds its track. A missing image, or a
// cue sheet whose BIN is missing, is driveNotReady; a file in which no track
// with a volume descriptor is found is unknownMedium.
OpenedTrack openDataTrack(const std::string& hostPath);

}  // namespace platform::image
