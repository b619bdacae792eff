#pragma once
// The one place that decides what kind of drive a mapped root is, and makes
// the drive of that kind. The kind is chosen by what the root is, never by its
// name: a regular file (through any links) is a disc image, a folder is a
// folder drive. A new kind of drive is told apart in driveKindOf, opened in
// openRoot and made in makeDriveOf.

#include "platform/disk/drive.h"
#include "platform/disk/sealed_root.h"
#include "platform/image/image_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>

namespace platform {

enum class DriveKind : std::uint8_t {
    notReady,   // missing, unreadable, or neither a folder nor a regular file
    folder,     // a host folder (folder_drive.h)
    discImage,  // a regular file, read as a disc image (image_drive.h)
};

// A mapped root as the start of a run finds it, opened once; the drive map
// names the start folder by its real path, and the disk makes the drive of
// its kind from it. A root a parent handed the run (handed_drives.h) is the
// parent's opened root.
struct OpenedRoot {
    std::string hostRoot;  // as mapped
    SealedRoot sealed;     // a folder's; no descriptor when the root could not be opened
    DriveKind kind = DriveKind::notReady;
    // A disc image's file, opened for reading (null when it could not be,
    // imageError then saying why), and where its data track starts when a
    // parent found it: then the file is that track's and no cue sheet is read.
    std::shared_ptr<const image::ImageFile> image;
    DosError imageError = DosError::none;
    std::optional<std::uint64_t> trackStart;
};

// The kind of drive a root of this file mode stands for: the one rule, for a
// root opened here and for one a parent handed over alike.
DriveKind driveKindOf(mode_t mode);

// Opens a root and tells its kind (one open, one fstat, one readlink; an
// image is opened for reading besides).
OpenedRoot openRoot(const std::string& hostRoot);

// The drive of the kind the root is, made from the root as the drive map
// opened it, or from the root opened here when opened is null, was made for
// another root or was not ready. A drive that is not ready is a folder drive that tries its
// root again at each operation.
std::unique_ptr<Drive> makeDriveOf(const std::string& hostRoot, std::shared_ptr<const OpenedRoot> opened);

}  // namespace platform
