/*
 * Foretells what would become of the listing file if the run wrote it, without writing anything.
 * foreseeListing takes the file's status, stops the preview on special files and unreadable paths,
 * and asks writeObstacle whether the file could be replaced or made. Where a new file would land
 * in the very folder being listed it sets listsItself, and withOwnEntry can add the line such a
 * file would have in the listing. The caller's home keeps the status of the last folder asked
 * about, so that repeated questions on one folder cost one look.
 */
#include "preview/listing_outlook.h"

#include "catalog_logger/listing_line.h"
#include "preview/refusal_words.h"
#include "preview/run_stop.h"

namespace raken::preview {

namespace {

// The columns of an entry line DIR orders by and the loggers read: the base
// blank-filled to 8, a blank, the extension blank-filled to 3.
std::string entryField(std::string_view line) {
    // Cut or blank-filled to one width, so that two fields compare as names: a blank sorts before
    // letters and digits, which puts a shorter base ahead of a longer one that starts with it.
    std::string field(line.substr(0, catalog_logger::listingLineWidth));
    field.resize(catalog_logger::listingLineWidth, ' ');
    return field;
}

// Leaves out the entries for the folder itself and its parent, which start with a dot.
bool isListedEntry(std::string_view line) { return catalog_logger::isEntryLine(line) && line.front() != '.'; }

}  // namespace

std::string folderOfPath(std::string_view dosPath) {
    const std::size_t slash = dosPath.find_last_of('\\');
    if (slash == std::string_view::npos) return std::string(dosPath);
    return std::string(dosPath.substr(0, slash == 2 ? 3 : slash));
}

std::string specialWords(platform::SpecialFile special) {
    switch (special) {
    case platform::SpecialFile::fifo: return "a FIFO";
    case platform::SpecialFile::deviceNode: return "a device node";
    case platform::SpecialFile::socket: return "a socket";
    case platform::SpecialFile::none: break;
    }
    return "a file";
}

// Gives the first reason why the file cannot be written, or nothing. A standing file is judged by
// its own status, and home is then left untouched; a missing one is judged by its folder. The last
// field of the result tells whether something stands at the path, from which foreseeListing
// decides if an old listing survives.
std::optional<WriteObstacle> writeObstacle(platform::Disk& disk, std::string_view dosPath,
                                           const platform::FileStatus& there, std::optional<KnownFolder>& home) {
    using platform::DosError;
    const std::string drive(1, dosPath.front());
    if (there.error == DosError::none) {
        // A folder is refused before the disk is asked to write.
        if (there.isDirectory) return WriteObstacle{"is a folder", DosError::accessDenied, true};
        if (there.writeProtected) {
            return WriteObstacle{"stands on drive " + drive + ":, a write-protected disk", DosError::writeProtected,
                                 true};
        }
        if (!there.writable) {
            return WriteObstacle{"stands and may not be written by this user", DosError::accessDenied, true};
        }
        return std::nullopt;
    }
    // A link the drive leaves out is no file to create over.
    if (there.linkLeadsOut) return WriteObstacle{"is a link leading out of the drive", DosError::accessDenied, false};
    const std::string folder = folderOfPath(dosPath);
    // Asked again only when the folder differs from the one remembered.
    if (!home || home->path != folder) home = KnownFolder{folder, disk.status(folder)};
    const platform::FileStatus& status = home->status;
    // A folder whose status fails is not reported as an obstacle here; the caller can still see
    // the error in home.
    if (status.error != DosError::none) return std::nullopt;
    if (status.writeProtected) {
        return WriteObstacle{"cannot be made on drive " + drive + ":, a write-protected disk",
                             DosError::writeProtected, false};
    }
    if (!status.writable) {
        return WriteObstacle{"cannot be made in its folder " + folder + ", which this user may not write",
                             DosError::accessDenied, false};
    }
    return std::nullopt;
}

ListingOutlook foreseeListing(platform::Disk& disk, const std::string& listingName, const std::string& listingPath,
                              const std::string& listedFolder, std::optional<KnownFolder>& home) {
    using platform::DosError;
    const std::string named = "the listing file " + listingName;
    const platform::FileStatus there = disk.status(listingPath);
    // Special files are refused before writability is looked at, since even a writable one would
    // not hold a listing.
    if (there.error == DosError::none) {
        if (there.special == platform::SpecialFile::fifo) {
            throw PreviewFailure{named + " is a FIFO, no file: a real run would wait on it for good"};
        }
        if (there.special != platform::SpecialFile::none) {
            throw PreviewFailure{named + " is " + specialWords(there.special) +
                                 ", no file: a real run would write and read its listing there"};
        }
    } else if (there.error != DosError::fileNotFound) {
        throw PreviewFailure{"the listing \"" + listingName + "\" cannot be read: " +
                             (there.error == DosError::pathNotFound ? std::string("Path not found")
                                                                    : describedRefusal(there.error))};
    }
    ListingOutlook outlook;
    if (const std::optional<WriteObstacle> obstacle = writeObstacle(disk, listingPath, there, home)) {
        // A file that stands and cannot be replaced keeps the old listing;
        // a folder, or a file that cannot be made, leaves none.
        outlook.fate = obstacle->stands && !there.isDirectory ? ListingFate::oldKept : ListingFate::noFile;
        outlook.why = obstacle->why;
        // A disk that refuses every write is DOS's critical error, told with its drive.
        if (obstacle->refusal == DosError::writeProtected) {
            outlook.complaint = "Write protect error writing drive " + std::string(1, listingPath.front());
        }
        return outlook;
    }
    // The order of these tests matters: home may be empty when the file stands. Past the first
    // test the file is missing and writeObstacle found no obstacle, which means it went through
    // the folder and filled home. A file that already stands gets no added entry.
    if (there.error == DosError::none || listedFolder.empty() || home->status.error != DosError::none) return outlook;
    const platform::FileStatus listed = disk.status(listedFolder);
    // Folders are compared by host identity, not by path, so one folder reached by two DOS paths
    // still matches. A blank identity is ruled out first, as two blank ones would pass for the
    // same folder.
    outlook.listsItself = listed.error == DosError::none && listed.isDirectory &&
                          listed.identity != platform::HostIdentity{} && listed.identity == home->status.identity;
    return outlook;
}

// Gives the lines with an entry of size 0 added for the listing file. The entry lines must already
// be in ascending name order, as the place is found by the first greater one.
std::vector<std::string> withOwnEntry(std::vector<std::string> lines, std::string_view listingPath) {
    std::string_view name = listingPath.substr(listingPath.find_last_of('\\') + 1);
    const std::size_t point = name.find('.');
    std::string line(name.substr(0, point));
    // Eight places for the base and one blank: RAKEN.DIR becomes RAKEN, four blanks, then DIR.
    line.resize(9, ' ');
    if (point != std::string_view::npos) line += name.substr(point + 1);
    line.resize(catalog_logger::listingLineWidth, ' ');
    line += "         0";
    const std::string field = entryField(line);
    auto at = lines.end();
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (!isListedEntry(*it)) continue;
        // Moves along behind each smaller or equal entry, so a name greater than all of them lands
        // after the last entry and ahead of any closing lines. Between M.ZIP and S.ZIP, RAKEN.DIR
        // stops at S.ZIP and goes before it. With no entry at all the line goes to the end.
        at = std::next(it);
        if (entryField(*it) > field) {
            at = it;
            break;
        }
    }
    lines.insert(at, line);
    return lines;
}

}  // namespace raken::preview
