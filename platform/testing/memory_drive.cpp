// The in-memory drive: each DOS path looked up part by part in the map of
// entries, refused as the folder drive refuses it (a missing or non-folder
// part on the way is pathNotFound, a missing last part fileNotFound, a folder
// opened as a file accessDenied), and each open file a position in the shared
// bytes of its entry, refusing as a host descriptor of that access would.

#include "platform/testing/memory_drive.h"

#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"

#include <algorithm>
#include <limits>

namespace platform::testing {
namespace {

// What the volume of a memory drive tells DIR: a fixed serial number and room to spare.
constexpr std::uint32_t memorySerialNumber = 0x4d454d31;
constexpr std::uint64_t memoryFreeBytes = std::uint64_t{1} << 30;

std::string parentOf(std::string_view dosPath) {
    std::size_t slash = dosPath.rfind('\\');
    return slash == std::string_view::npos ? std::string() : std::string(dosPath.substr(0, slash));
}

class MemoryFile : public OpenFile {
public:
    MemoryFile(std::shared_ptr<std::string> bytes, Access access) : bytes_(std::move(bytes)), access_(access) {}

    TransferResult read(std::span<std::uint8_t> into) override {
        if (access_ != Access::read) return {0, DosError::accessDenied};
        // Another handle may have cut the file below this one's position.
        if (position_ >= bytes_->size()) return {};
        std::size_t count = std::min(into.size(), bytes_->size() - position_);
        std::copy_n(bytes_->data() + position_, count, into.data());
        position_ += count;
        return {count, DosError::none};
    }

    TransferResult write(std::span<const std::uint8_t> bytes) override {
        if (access_ != Access::write) return {0, DosError::accessDenied};
        if (bytes.empty()) {
            bytes_->resize(position_);
            return {};
        }
        if (bytes_->size() < position_ + bytes.size()) bytes_->resize(position_ + bytes.size());
        std::copy(bytes.begin(), bytes.end(), bytes_->begin() + static_cast<std::ptrdiff_t>(position_));
        position_ += bytes.size();
        return {bytes.size(), DosError::none};
    }

    DosError seekToEnd() override {
        position_ = bytes_->size();
        return DosError::none;
    }

    DosError seekTo(std::uint64_t position) override {
        position_ = static_cast<std::size_t>(std::min<std::uint64_t>(position, std::numeric_limits<std::size_t>::max()));
        return DosError::none;
    }

    bool isCharacterDevice() override { return false; }
    // Bytes in memory are there at once, as a local disk's are.
    bool mayReadAhead() const override { return access_ == Access::read; }
    DosError close() override { return DosError::none; }

private:
    std::shared_ptr<std::string> bytes_;
    Access access_;
    std::size_t position_ = 0;
};

// Where the parts of a path lead: the entry they name (nullptr for the root,
// or for a missing last part, whose path is then where a new file goes).
struct Found {
    std::string path{};
    MemoryEntry* entry = nullptr;
    DosError error = DosError::none;
};

class MemoryDrive : public Drive {
public:
    explicit MemoryDrive(MemoryFiles& files) : files_(files) {}

    FileOpening open(const DosParts& path, Access access) override {
        Found found = find(path);
        if (found.error != DosError::none) return {nullptr, found.error};
        return openEntry(found.entry, access);
    }

    // Memory holds files and folders alone.
    FileOpening openRegular(const DosParts& path) override { return this->open(path, Access::read); }

    FileOpening create(const DosParts& path) override {
        Found found = find(path);
        if (found.error != DosError::none && found.error != DosError::fileNotFound) return {nullptr, found.error};
        // The root is no file to create over.
        if (found.path.empty()) return {nullptr, DosError::accessDenied};
        MemoryEntry& entry = files_.entries[found.path];
        if (entry.isDirectory) return {nullptr, DosError::accessDenied};
        // An existing file is cut for every handle open on it, as on the host.
        if (entry.bytes == nullptr) entry.bytes = std::make_shared<std::string>();
        entry.bytes->clear();
        return openEntry(&entry, Access::write);
    }

    FileOpening createNew(const DosParts& path) override {
        Found found = find(path);
        if (found.error == DosError::none) return {nullptr, DosError::fileExists};
        if (found.error != DosError::fileNotFound || found.path.empty()) return {nullptr, found.error};
        MemoryEntry& entry = files_.entries[found.path];
        entry.bytes = std::make_shared<std::string>();
        return openEntry(&entry, Access::write);
    }

    DosDirectory list(const DosParts& folder) override {
        Found found = find(folder);
        if (found.error != DosError::none) return {{}, found.error};
        if (found.entry != nullptr && !found.entry->isDirectory) return {{}, DosError::pathNotFound};
        DosDirectory listing;
        const std::string prefix = found.path.empty() ? std::string() : found.path + "\\";
        for (auto at = files_.entries.lower_bound(prefix); at != files_.entries.end() && at->first.starts_with(prefix);
             ++at) {
            std::string_view name = std::string_view(at->first).substr(prefix.size());
            if (name.find('\\') != std::string_view::npos) continue;
            std::size_t point = name.find('.');
            const MemoryEntry& entry = at->second;
            listing.entries.push_back(
                {.hostName = std::string(name),
                 .base = std::string(name.substr(0, point)),
                 .extension = point == std::string_view::npos ? std::string() : std::string(name.substr(point + 1)),
                 .isDirectory = entry.isDirectory,
                 .size = entry.isDirectory ? 0 : entry.bytes->size()});
        }
        sortInListingOrder(listing.entries);
        return listing;
    }

    FileStatus status(const DosParts& path) override {
        Found found = find(path);
        if (found.error != DosError::none) return {.error = found.error};
        if (found.entry == nullptr || found.entry->isDirectory) return {.isDirectory = true, .writable = true};
        return {.size = found.entry->bytes->size(), .writable = true};
    }

    std::vector<DosError> remove(const DosParts& folder, std::span<const std::string> dosNames) override {
        Found found = find(folder);
        DosError folderError = found.error == DosError::fileNotFound ? DosError::pathNotFound : found.error;
        if (folderError == DosError::none && found.entry != nullptr && !found.entry->isDirectory) {
            folderError = DosError::pathNotFound;
        }
        std::vector<DosError> results(dosNames.size(), folderError);
        if (folderError != DosError::none) return results;
        for (std::size_t i = 0; i < dosNames.size(); ++i) {
            std::string path = found.path.empty() ? std::string() : found.path + "\\";
            auto at = files_.entries.find(path + dos::upperCased(dosNames[i]));
            if (at == files_.entries.end()) {
                results[i] = DosError::fileNotFound;
            } else if (at->second.isDirectory) {
                results[i] = DosError::accessDenied;
            } else {
                results[i] = DosError::none;
                files_.entries.erase(at);
            }
        }
        return results;
    }

    VolumeInfo volume() override { return {.serialNumber = memorySerialNumber, .freeBytes = memoryFreeBytes}; }

    ProgramFile openProgram(const DosParts& path) override {
        ProgramFile program;
        Found found = find(path);
        program.error = found.error != DosError::none ? found.error : DosError::notExecutable;
        return program;
    }

private:
    Found find(const DosParts& parts) {
        Found found;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) found.path += '\\';
            found.path += dos::upperCased(parts[i]);
            auto at = files_.entries.find(found.path);
            found.entry = at == files_.entries.end() ? nullptr : &at->second;
            if (i + 1 == parts.size()) {
                if (found.entry == nullptr) found.error = DosError::fileNotFound;
            } else if (found.entry == nullptr || !found.entry->isDirectory) {
                return {.error = DosError::pathNotFound};
            }
        }
        return found;
    }

    static FileOpening openEntry(const MemoryEntry* entry, Access access) {
        // A folder (the root too) is no file to read or write.
        if (entry == nullptr || entry->isDirectory) return {nullptr, DosError::accessDenied};
        return {std::make_unique<MemoryFile>(entry->bytes, access), DosError::none};
    }

    MemoryFiles& files_;
};

}  // namespace

void putMemoryFolder(MemoryFiles& files, std::string_view dosPath) {
    if (dosPath.empty()) return;
    putMemoryFolder(files, parentOf(dosPath));
    files.entries[dos::upperCased(dosPath)] = {.isDirectory = true};
}

void putMemoryFile(MemoryFiles& files, std::string_view dosPath, std::string bytes) {
    putMemoryFolder(files, parentOf(dosPath));
    files.entries[dos::upperCased(dosPath)] = {.bytes = std::make_shared<std::string>(std::move(bytes))};
}

const std::string* memoryFileBytes(const MemoryFiles& files, std::string_view dosPath) {
    auto found = files.entries.find(dos::upperCased(dosPath));
    if (found == files.entries.end() || found->second.isDirectory) return nullptr;
    return found->second.bytes.get();
}

std::unique_ptr<Drive> makeMemoryDrive(MemoryFiles& files) { return std::make_unique<MemoryDrive>(files); }

}  // namespace platform::testing
