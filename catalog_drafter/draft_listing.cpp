/*
 * Turns the drive and subdirectory into a full DOS path, opens that folder on the disk service and
 * sorts its entries into files to draft, subfolders passed over and description lists found. The
 * opened folder is handed to the listing, which closes it when it is destroyed. A drive or path
 * that cannot be used ends the step with a DraftFailure.
 */
#include "catalog_drafter/draft_listing.h"

#include "catalog_drafter/draft_failure.h"
#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_names.h"
#include "preview/refusal_words.h"
#include "zip_logger/zip_lookup.h"

#include <array>

namespace raken::drafter {

namespace {

std::string notMapped(char drive) {
    const std::string letter(1, drive);
    return "drive " + letter + ": is not mapped; set RAKEN_DRIVE_" + letter + " to a folder or a disc image";
}

// Leading slashes are dropped and the root put in front, so "GAMES" and "\GAMES" on drive E both
// become "E:\GAMES", whatever the drive's current directory is.
std::string resolvedFolder(platform::Disk& disk, char drive, std::string_view subdir) {
    while (!subdir.empty() && (subdir.front() == '\\' || subdir.front() == '/')) subdir.remove_prefix(1);
    const std::string typed = std::string(1, drive) + ":\\" + std::string(subdir);
    platform::ResolvedName resolved = platform::resolveDosName(
        typed, disk.currentDrive(), [&disk](char letter) { return disk.currentDirectory(letter); });
    switch (resolved.error) {
    case platform::NameError::none: break;
    case platform::NameError::noSuchDrive: throw DraftFailure{notMapped(drive)};
    case platform::NameError::empty:
    case platform::NameError::badName: throw DraftFailure{"\"" + typed + "\" is no valid DOS path"};
    }
    // Trailing slashes go, but a path of three characters is the root "E:\" and keeps its own.
    std::string folder = resolved.path;
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace

std::string listingLineStart(const platform::DosDirectoryEntry& file) {
    std::string start = file.base;
    // Resizing fills and cuts alike, so the extension begins at the tenth character: README.TXT
    // gives "README   TXT".
    start.resize(8, ' ');
    start += ' ';
    start += file.extension;
    start.resize(12, ' ');
    return start;
}

FolderListing listFolder(platform::Disk& disk, char drive, std::string_view subdir, Logger logger) {
    FolderListing listing;
    listing.dosFolder = resolvedFolder(disk, drive, subdir);
    platform::HeldFolder held = disk.openFolder(listing.dosFolder);
    platform::DosDirectory& folder = held.listing;
    if (folder.error == platform::DosError::invalidDrive) throw DraftFailure{notMapped(drive)};
    if (folder.error == platform::DosError::driveNotReady) {
        const std::string letter(1, drive);
        throw DraftFailure{"drive " + letter + ": is not ready: the folder or disc image RAKEN_DRIVE_" + letter +
                           " names is missing or unreadable"};
    }
    if (folder.error != platform::DosError::none) {
        throw DraftFailure{listing.dosFolder + " cannot be listed: " + preview::describedRefusal(folder.error)};
    }
    // From here the listing owns the open folder, so it is closed even if a later step throws.
    listing.folder = FolderHold(disk, held.folder);
    platform::VolumeInfo volume = disk.volume(drive);
    if (volume.label) listing.volumeLabel = *volume.label;
    std::array<bool, std::size(folderListNames)> holds{};
    // The listing's own entries are kept, the others dropped in place.
    std::erase_if(folder.entries, [&](const platform::DosDirectoryEntry& entry) {
        const std::string name = platform::dosNameOf(entry);
        if (entry.isDirectory) {
            listing.folders.push_back(name);
            return true;
        }
        // List names are noted before the ZIP rule drops the entry; otherwise FILES.BBS would go
        // unseen with the ZIP logger.
        for (std::size_t l = 0; l < std::size(folderListNames); ++l) holds[l] = holds[l] || name == folderListNames[l];
        return logger == Logger::zip && !zip_logger::isZipEntry(listingLineStart(entry));
    });
    listing.files = std::move(folder.entries);
    // The root already ends in a backslash; a second one would give "E:\\FILES.BBS".
    const std::string prefix = listing.dosFolder.size() == 3 ? listing.dosFolder : listing.dosFolder + "\\";
    for (std::size_t l = 0; l < std::size(folderListNames); ++l) {
        if (holds[l]) listing.lists.push_back(prefix + std::string(folderListNames[l]));
    }
    return listing;
}

}  // namespace raken::drafter
