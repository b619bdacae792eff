// Each file the image drive opens holds its own pieces and the image file
// it reads, so a file stays readable for as long as it is open, whatever
// becomes of the drive. Writes check the path first, as DOS does on a
// write-protected disk: a folder that is not there is still pathNotFound, and
// only an existing place to write is writeProtected.

#include "platform/disk/image_drive.h"

#include "platform/disk/sheet_folder.h"
#include "platform/dos/dos_characters.h"
#include "platform/image/dos_disc.h"

#include <optional>

namespace platform {
namespace {

using image::DiscLookup;
using image::DosDisc;

// One open file of the disc, read from its extents as the reader asks.
class DiscFileReader : public OpenFile {
public:
    DiscFileReader(image::SectorReader reader, image::DiscFile file)
        : reader_(std::move(reader)), file_(std::move(file)) {}

    TransferResult read(std::span<std::uint8_t> into) override {
        TransferResult result = image::readDiscFile(reader_, file_, position_, into);
        position_ += result.count;
        return result;
    }
    TransferResult write(std::span<const std::uint8_t>) override { return {0, DosError::writeProtected}; }
    DosError seekToEnd() override {
        position_ = file_.size;
        return DosError::none;
    }
    DosError seekTo(std::uint64_t position) override {
        position_ = position;
        return DosError::none;
    }
    bool isCharacterDevice() override { return false; }
    DosError close() override { return DosError::none; }

private:
    image::SectorReader reader_;
    image::DiscFile file_;
    std::uint64_t position_ = 0;
};

FileOpening refused(DosError error) { return {nullptr, error}; }

// Whether a DOS name ("NAME.EXT", "NAME") names the listed entry, without
// regard to case.
bool namesEntry(std::string_view dosName, const DosDirectoryEntry& entry) {
    std::size_t point = dosName.find('.');
    std::string_view base = dosName.substr(0, point);
    std::string_view extension = point == std::string_view::npos ? std::string_view() : dosName.substr(point + 1);
    return dos::equalIgnoringCase(base, entry.base) && dos::equalIgnoringCase(extension, entry.extension);
}

class ImageDrive : public Drive {
public:
    ImageDrive(std::shared_ptr<const OpenedRoot> root, const image::ReadLimits& limits)
        : root_(std::move(root)), limits_(limits) {}

    FileOpening open(const DosParts& path, Access access) override {
        DiscLookup found = image::findOnDisc(disc(), path);
        if (found.error != DosError::none) return refused(found.error);
        if (found.entry == nullptr || found.entry->isDirectory) return refused(DosError::accessDenied);
        if (access != Access::read) return refused(DosError::writeProtected);
        return {std::make_unique<DiscFileReader>(disc_->disc.reader,
                                                 image::fileOf(*found.folder, *found.entry, *found.place)),
                DosError::none};
    }

    // Every file on a disc is a regular one.
    FileOpening openRegular(const DosParts& path) override { return this->open(path, Access::read); }

    FileOpening create(const DosParts& path) override {
        DiscLookup found = image::findOnDisc(disc(), path);
        if (found.error == DosError::none && (found.entry == nullptr || found.entry->isDirectory)) {
            return refused(DosError::accessDenied);
        }
        if (found.error != DosError::none && found.error != DosError::fileNotFound) return refused(found.error);
        return refused(DosError::writeProtected);
    }

    // The disc is never written: a name is refused as on a write-protected
    // disk whether it exists or not, once its folder is there.
    FileOpening createNew(const DosParts& path) override {
        DiscLookup found = image::findOnDisc(disc(), path);
        if (found.error != DosError::none && found.error != DosError::fileNotFound) return refused(found.error);
        return refused(DosError::writeProtected);
    }

    // The listing, with the times of the folder's own "." and ".." records.
    DosDirectory list(const DosParts& folder) override {
        image::FolderLookup found = image::folderOnDisc(disc(), folder);
        if (found.error != DosError::none) return {{}, found.error};
        DosDirectory listing = found.folder->listing;
        listing.selfModified = static_cast<std::time_t>(found.folder->selfRecorded);
        listing.parentModified = static_cast<std::time_t>(found.folder->parentRecorded);
        return listing;
    }

    FileStatus status(const DosParts& path) override {
        DiscLookup found = image::findOnDisc(disc(), path);
        if (found.error != DosError::none) return {.error = found.error};
        if (found.entry == nullptr) {
            return {.isDirectory = true,
                    .modified = static_cast<std::time_t>(disc_->disc.volume.root.recorded),
                    .writeProtected = true};
        }
        return {.isDirectory = found.entry->isDirectory,
                .size = found.entry->isDirectory ? 0 : found.entry->size,
                .modified = found.entry->modified,
                .writeProtected = true};
    }

    std::vector<DosError> remove(const DosParts& folder, std::span<const std::string> dosNames) override {
        image::FolderLookup found = image::folderOnDisc(disc(), folder);
        // A folder missing at the end of the path is a path not found too.
        DosError folderError = found.error == DosError::fileNotFound ? DosError::pathNotFound : found.error;
        std::vector<DosError> results(dosNames.size(), folderError);
        if (folderError != DosError::none) return results;
        for (std::size_t i = 0; i < dosNames.size(); ++i) {
            results[i] = DosError::fileNotFound;
            for (const DosDirectoryEntry& entry : found.folder->listing.entries) {
                if (!namesEntry(dosNames[i], entry)) continue;
                results[i] = entry.isDirectory ? DosError::accessDenied : DosError::writeProtected;
                break;
            }
        }
        return results;
    }

    VolumeInfo volume() override {
        const DosDisc& named = disc();
        if (named.disc.error != DosError::none) return {.error = named.disc.error};
        return {.label = image::dosVolumeLabel(named.disc.volume.label),
                .serialNumber = named.disc.volume.serial,
                .freeBytes = 0};
    }

    // A file on a disc image is no executable host file.
    ProgramFile openProgram(const DosParts& path) override {
        ProgramFile program;
        DiscLookup found = image::findOnDisc(disc(), path);
        program.error = found.error != DosError::none ? found.error : DosError::notExecutable;
        return program;
    }

    // The data track the drive reads, found now if it was not yet (no folder
    // is read for it); the image file as mapped when no track is found in it.
    std::optional<HandedDrive> handedToChild() override {
        const image::OpenedTrack& found = track();
        if (found.error == DosError::none)
            return HandedDrive{found.reader.file->descriptor, found.reader.layout.trackStart};
        if (root_->image) return HandedDrive{root_->image->descriptor, std::nullopt};
        return std::nullopt;
    }

private:
    // The data track, found at the first use and kept for the run: at the
    // start a parent handed over, or from the image file (a cue sheet's BIN
    // opened beneath the sheet's folder).
    const image::OpenedTrack& track() {
        if (track_) return *track_;
        if (!root_->image) {
            track_ = image::OpenedTrack{{}, root_->imageError};
        } else if (root_->trackStart) {
            track_ = image::trackAt(root_->image, *root_->trackStart);
        } else {
            track_ = image::openDataTrack(root_->image, openerBelowSheet(root_->image, root_->hostRoot));
        }
        return *track_;
    }

    // The disc: its volume descriptor read at the first use, each folder when
    // first needed.
    DosDisc& disc() {
        if (!disc_) disc_.emplace(image::makeDosDisc(image::openDisc(track(), limits_), limits_));
        return *disc_;
    }

    std::shared_ptr<const OpenedRoot> root_;
    image::ReadLimits limits_;
    std::optional<image::OpenedTrack> track_;
    std::optional<DosDisc> disc_;
};

}  // namespace

std::unique_ptr<Drive> makeImageDrive(std::shared_ptr<const OpenedRoot> root, const image::ReadLimits& limits) {
    return std::make_unique<ImageDrive>(std::move(root), limits);
}

std::unique_ptr<Drive> makeImageDrive(const std::string& imagePath, const image::ReadLimits& limits) {
    auto root = std::make_shared<OpenedRoot>(openRoot(imagePath));
    // A path that is missing, or no regular file, is refused as the image
    // file's own opening refuses it.
    if (root->kind != DriveKind::discImage) {
        image::OpenedImageFile opened = image::openImageFile(imagePath);
        root->image = std::move(opened.file);
        root->imageError = opened.error;
    }
    return makeImageDrive(std::move(root), limits);
}

}  // namespace platform
