#pragma once
// The files of DRIVE:\SUBDIR as the loggers will see them: listed through the
// drive service (a host folder or a disc image, sealed at its root) in the
// order DIR lists them, the folder held open so that each file is opened
// relative to it without finding the folder again, each under the 8.3 name DIR shows; with the ZIP
// logger's rules only the entries raken25 takes, those whose extension is
// ZIP. Folders are no files and get no line.

#include "catalog_drafter/draft_options.h"
#include "platform/interfaces/disk.h"

#include <string>
#include <utility>
#include <vector>

namespace raken::drafter {

// The folder held open on the drive for its files' openings, given back at the end.
class FolderHold {
public:
    FolderHold() = default;
    FolderHold(platform::Disk& disk, int folder) : disk_(&disk), folder_(folder) {}
    FolderHold(FolderHold&& other) noexcept
        : disk_(std::exchange(other.disk_, nullptr)), folder_(std::exchange(other.folder_, -1)) {}
    FolderHold& operator=(FolderHold&& other) noexcept {
        std::swap(disk_, other.disk_);
        std::swap(folder_, other.folder_);
        return *this;
    }
    ~FolderHold() {
        if (disk_ != nullptr) disk_->closeFolder(folder_);
    }
    // Opens a listed file relative to the held folder (Disk::openRegularIn).
    platform::HandleResult openRegular(const platform::DosDirectoryEntry& file) const {
        return disk_ != nullptr ? disk_->openRegularIn(folder_, file)
                                : platform::HandleResult{-1, platform::DosError::accessDenied};
    }

private:
    platform::Disk* disk_ = nullptr;
    int folder_ = -1;
};

struct FolderListing {
    std::string dosFolder;  // "E:\\GAMES"
    std::string volumeLabel;
    // The listed files in DIR order, each as the drive listed it: its DOS
    // name, the host name behind an alias, size, time, and whether it is a
    // FIFO or other special file, never opened. Nothing more is kept of a
    // file, so that memory follows what the drive's listing holds.
    std::vector<platform::DosDirectoryEntry> files;
    std::vector<std::string> folders;  // the DOS names of the subfolders passed over
    // The full DOS paths of the description lists the folder holds, in the
    // order of folderListNames, whichever files the logger takes.
    std::vector<std::string> lists;
    FolderHold folder;  // the folder its files are opened in
};

// The names of the lists a folder may hold, in the order they are tried.
inline constexpr std::string_view folderListNames[] = {"FILES.BBS", "DESCRIPT.ION", "00_INDEX.TXT"};

// The listing, or a DraftFailure naming what the drive refused.
FolderListing listFolder(platform::Disk& disk, char drive, std::string_view subdir, Logger logger);

// The first 12 characters of the file's DIR entry line: the base filled to
// 8, a blank, the extension filled to 3; what the loggers' name rules read.
std::string listingLineStart(const platform::DosDirectoryEntry& file);

}  // namespace raken::drafter
