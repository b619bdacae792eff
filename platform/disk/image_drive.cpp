// The image drive keeps the named disc behind a shared pointer: each file it
// opens holds the disc too, so a file stays readable for as long as it is
// open, whatever becomes of the drive. Writes check the path first, as DOS
// does on a write-protected disk: a folder that is not there is still
// pathNotFound, and only an existing place to write is writeProtected.

#include "platform/disk/image_drive.h"

#include "platform/dos/dos_characters.h"
#include "platform/image/dos_disc.h"

namespace platform {
namespace {

using image::DiscLookup;
using image::DosDisc;

// One open file of the disc, read from its extents as the reader asks.
class DiscFileReader : public OpenFile {
public:
    DiscFileReader(std::shared_ptr<const DosDisc> disc, std::uint32_t file, std::uint64_t size)
        : disc_(std::move(disc)), file_(file), size_(size) {}

    TransferResult read(std::span<std::uint8_t> into) override {
        TransferResult result = image::readDiscFile(disc_->disc, file_, position_, into);
        position_ += result.count;
        return result;
    }
    TransferResult write(std::span<const std::uint8_t>) override { return {0, DosError::writeProtected}; }
    DosError seekToEnd() override {
        position_ = size_;
        return DosError::none;
    }
    DosError seekTo(std::uint64_t position) override {
        position_ = position;
        return DosError::none;
    }
    bool isCharacterDevice() override { return false; }
    DosError close() override { return DosError::none; }

private:
    std::shared_ptr<const DosDisc> disc_;
    std::uint32_t file_;
    std::uint64_t size_;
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
    ImageDrive(std::string imagePath, const image::ReadLimits& limits) : path_(std::move(imagePath)), limits_(limits) {}

    FileOpening open(const DosParts& path, Access access) override {
        DiscLookup found = image::findOnDisc(disc(), path);
        if (found.error != DosError::none) return refused(found.error);
        if (found.entry == nullptr || found.entry->isDirectory) return refused(DosError::accessDenied);
        if (access != Access::read) return refused(DosError::writeProtected);
        return {std::make_unique<DiscFileReader>(disc_, found.entry->file, found.entry->size), DosError::none};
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

    DosDirectory list(const DosParts& folder) override {
        DiscLookup found = image::findOnDisc(disc(), folder);
        if (found.error != DosError::none) return {{}, found.error};
        if (found.entry == nullptr) return disc_->folders[0].listing;
        if (!found.entry->isDirectory) return {{}, DosError::pathNotFound};
        return disc_->folders[found.entry->folder].listing;
    }

    FileStatus status(const DosParts& path) override {
        DiscLookup found = image::findOnDisc(disc(), path);
        if (found.error != DosError::none) return {.error = found.error};
        if (found.entry == nullptr) {
            return {.isDirectory = true, .modified = static_cast<std::time_t>(disc_->disc.tree.folders[0].recorded)};
        }
        return {.isDirectory = found.entry->isDirectory,
                .size = found.entry->isDirectory ? 0 : found.entry->size,
                .modified = static_cast<std::time_t>(found.entry->recorded)};
    }

    std::vector<DosError> remove(const DosParts& folder, std::span<const std::string> dosNames) override {
        DosDirectory listing = list(folder);
        // A folder missing at the end of the path is a path not found too.
        DosError folderError = listing.error == DosError::fileNotFound ? DosError::pathNotFound : listing.error;
        std::vector<DosError> results(dosNames.size(), folderError);
        if (folderError != DosError::none) return results;
        for (std::size_t i = 0; i < dosNames.size(); ++i) {
            results[i] = DosError::fileNotFound;
            for (const DosDirectoryEntry& entry : listing.entries) {
                if (!namesEntry(dosNames[i], entry)) continue;
                results[i] = entry.isDirectory ? DosError::accessDenied : DosError::writeProtected;
                break;
            }
        }
        return results;
    }

    VolumeInfo volume() override {
        const DosDisc& named = disc();
        if (named.disc.tree.error != DosError::none) return {.error = named.disc.tree.error};
        VolumeInfo info{.serialNumber = named.disc.tree.serial, .freeBytes = 0};
        if (!named.disc.tree.volumeLabel.empty()) info.label = named.disc.tree.volumeLabel;
        return info;
    }

    // A file on a disc image is no executable host file.
    ProgramFile openProgram(const DosParts& path) override {
        ProgramFile program;
        DiscLookup found = image::findOnDisc(disc(), path);
        program.error = found.error != DosError::none ? found.error : DosError::notExecutable;
        return program;
    }

private:
    // The disc, opened, read and named at the first use and kept for the run.
    const DosDisc& disc() {
        if (!disc_) disc_ = image::makeDosDisc(image::openDisc(path_, limits_));
        return *disc_;
    }

    std::string path_;
    image::ReadLimits limits_;
    std::shared_ptr<const DosDisc> disc_;
};

}  // namespace

std::unique_ptr<Drive> makeImageDrive(const std::string& imagePath, const image::ReadLimits& limits) {
    return std::make_unique<ImageDrive>(imagePath, limits);
}

}  // namespace platform
