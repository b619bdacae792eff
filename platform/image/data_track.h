#pragma once
// The data track of a disc image file, found by content: a file whose text
// parses as a cue sheet leads to the BIN it names and the track's start
// there; any other file is an image itself, its layout found from byte 0 (an
// ISO, or a BIN named directly).

#include "platform/image/image_file.h"
#include "platform/image/sector_reader.h"
#include "platform/interfaces/dos_error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::image {

struct OpenedTrack {
    SectorReader reader;  // file null when error is set
    DosError error = DosError::none;
};

// Opens a file a cue sheet names by its name below the sheet's own folder
// ("tracks/disc.bin"), as the drives open their names: beneath that folder
// and only a regular file. Its refusal, driveNotReady for a missing file.
using OpenBelowSheet = std::function<OpenedImageFile(const std::string& name)>;

// The track of an opened image file: a cue sheet's BIN, opened through
// openBelowSheet, or the file itself. A cue sheet whose BIN is missing is
// driveNotReady; a file in which no track with a volume descriptor is found
// is unknownMedium.
OpenedTrack openDataTrack(std::shared_ptr<const ImageFile> image, const OpenBelowSheet& openBelowSheet);

// The track that starts at a byte of an opened file, as an earlier opening
// found it (a parent hands its child the track it read).
OpenedTrack trackAt(std::shared_ptr<const ImageFile> file, std::uint64_t trackStart);

}  // namespace platform::image
