#pragma once
// The listing file as the real run will meet it, foreseen from what stands
// at its name before the run, beneath the sealed root and without opening or
// changing anything there. COMMAND.COM's redirection replaces the file; where
// that cannot be (the file stands and this user may not write it, it is a
// folder, a link leading out of the drive, or its folder may not be written)
// it says "File creation error", or "Write protect error writing drive C"
// where the disk refuses every write (mounted read-only, a disc image), DIR
// never runs, and the run reads what stands there: the old listing, or
// nothing, ending at its opening. A FIFO or
// a device node at the name is an error of its own: the run would wait on it
// or read the device. A full disk cannot be foreseen.

#include "platform/interfaces/disk.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raken::preview {

enum class ListingFate {
    written,  // the redirection makes it and the run reads what DIR lists
    oldKept,  // it cannot be replaced: the run reads the old listing in it
    noFile,   // it cannot be made or replaced: the run ends at its opening
};

struct ListingOutlook {
    ListingFate fate = ListingFate::written;
    std::string why;  // for oldKept and noFile: "is a folder", "may not be written by this user", ...
    // For oldKept and noFile: what COMMAND.COM says when it cannot make the file.
    std::string complaint = "File creation error";
    // written: the listed folder is the one the listing file goes into and
    // the file is new, so the real listing holds the file itself.
    bool listsItself = false;
};

// The status of a folder the run makes its files in, asked once for all of
// them: the listing file and the login script, whose names differ in their
// extension alone, share it.
struct KnownFolder {
    std::string path;  // full DOS path
    platform::FileStatus status;
};

// What keeps the run from writing its file at a name, and how the disk
// refuses it (accessDenied, or writeProtected for a disk that refuses every
// write).
struct WriteObstacle {
    std::string why;  // "is a folder", "stands and may not be written by this user", ...
    platform::DosError refusal = platform::DosError::accessDenied;
    bool stands = false;  // something stands at the name, which the run opens; else the run makes the file
};

// The obstacle for the file at the full DOS path, from there, its status
// (no error, or fileNotFound; a FIFO, device node or socket is the caller's),
// and, where nothing stands there, its folder's status, asked into home
// unless home holds that folder already; nullopt where the run can write it.
std::optional<WriteObstacle> writeObstacle(platform::Disk& disk, std::string_view dosPath,
                                           const platform::FileStatus& there, std::optional<KnownFolder>& home);

// listingPath: the listing file's full DOS path; listedFolder: the full DOS
// path DIR lists, empty when it is no valid one; home as for writeObstacle.
// Throws PreviewFailure for a FIFO, device node or socket at the name, and
// for a folder on the way that is missing (the run would not find its
// listing).
ListingOutlook foreseeListing(platform::Disk& disk, const std::string& listingName, const std::string& listingPath,
                              const std::string& listedFolder, std::optional<KnownFolder>& home);

// The listing lines with an entry line for the listing file (its DOS name,
// size 0) put where DIR orders it: base, then extension, each blank-filled.
std::vector<std::string> withOwnEntry(std::vector<std::string> lines, std::string_view listingPath);

// The folder part of a full DOS path ("C:\WORK\GAMES.DIR" gives "C:\WORK",
// "C:\GAMES.DIR" gives "C:\").
std::string folderOfPath(std::string_view dosPath);

// What a host file that is no file or folder is, in words ("a FIFO").
std::string specialWords(platform::SpecialFile special);

}  // namespace raken::preview
