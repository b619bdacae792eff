#pragma once
// The files of DRIVE:\SUBDIR as the loggers will see them: listed through the
// drive service (a host folder or a disc image, sealed at its root) in the
// order DIR lists them, each under the 8.3 name DIR shows; with the ZIP
// logger's rules only the entries raken25 takes, those whose extension is
// ZIP. Folders are no files and get no line.

#include "catalog_drafter/draft_options.h"
#include "platform/interfaces/disk.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace raken::drafter {

struct ListedFile {
    std::string dosName;   // "CHESS.ZIP", "README"
    std::string dosPath;   // "E:\GAMES\CHESS.ZIP"
    std::string hostName;  // the name on its medium, behind an alias
    std::string base;      // as DIR shows it: 1-8 characters
    std::string extension;
    std::uint64_t size = 0;
    std::time_t modified = 0;
    platform::SpecialFile special = platform::SpecialFile::none;  // never opened when it is one
};

struct FolderListing {
    std::string dosFolder;  // "E:\GAMES"
    std::string volumeLabel;
    std::vector<ListedFile> files;
    std::vector<std::string> folders;  // the DOS names of the subfolders passed over
    // The full DOS paths of the description lists the folder holds, in the
    // order of folderListNames, whichever files the logger takes.
    std::vector<std::string> lists;
};

// The names of the lists a folder may hold, in the order they are tried.
inline constexpr std::string_view folderListNames[] = {"FILES.BBS", "DESCRIPT.ION", "00_INDEX.TXT"};

// The listing, or a DraftFailure naming what the drive refused.
FolderListing listFolder(platform::Disk& disk, char drive, std::string_view subdir, Logger logger);

// The first 12 characters of the file's DIR entry line: the base filled to
// 8, a blank, the extension filled to 3; what the loggers' name rules read.
std::string listingLineStart(const ListedFile& file);

}  // namespace raken::drafter
