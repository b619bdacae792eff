// The DOS disk on the host. It keeps the handle table (handles from 5, the
// first one DOS gives a program, lowest free first), the devices NUL and CON,
// and one Drive per mapped letter, to which it hands every path below that
// drive's root. A DOS handle stands for one OpenFile, whose host descriptor
// is opened close-on-exec so that a child never inherits it. An opening or a
// read that a signal cuts short is made again once the signal is served.

#include "platform/disk/host_disk.h"

#include "platform/disk/descriptor_file.h"
#include "platform/disk/drive_kind.h"
#include "platform/disk/handed_drives.h"
#include "platform/dos/dos_aliases.h"
#include "platform/dos/dos_characters.h"
#include "platform/dos/dos_names.h"
#include "platform/host/host_calls.h"

#include <array>
#include <map>

#include <fcntl.h>

namespace platform {
namespace {

constexpr int firstHandle = 5;

// A full DOS path taken apart: the drive of its letter, the parts below the
// root, and the device its last part names.
struct Located {
    Drive* drive = nullptr;
    DosParts parts;
    Device device = Device::none;  // when set, parts name the device's folder
    DosError error = DosError::none;
};

// A drive and the root it was made for.
struct MadeDrive {
    std::string root;
    std::unique_ptr<Drive> drive;
};

struct Handle {
    std::unique_ptr<OpenFile> file;
    bool rawMode = false;  // noted only: the host passes bytes as they are
};

// A folder held open: the drive's own hold, or where the drive holds none,
// the folder's full DOS path, its files opened by their paths.
struct Folder {
    std::unique_ptr<OpenFolder> held;
    std::string dosFolder;
};

class DrivesDisk : public HostDisk {
public:
    // Each mapped drive is made at once, so that a folder drive resolves its
    // root at the start of the run.
    DrivesDisk(const DriveMap& map, GivenDrive givenDrive) : map_(map), givenDrive_(std::move(givenDrive)) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) driveOf(letter);
    }

    HandleResult open(std::string_view dosPath, Access access) override {
        Located found = locate(dosPath);
        if (found.error != DosError::none) return {-1, found.error};
        if (found.device != Device::none) return adopt(openDevice(found, access));
        return adopt(untilNotInterrupted([&] { return found.drive->open(found.parts, access); }));
    }

    // NUL and CON are devices, never opened here.
    HandleResult openRegular(std::string_view dosPath) override {
        Located found = locate(dosPath);
        if (found.error != DosError::none) return {-1, found.error};
        if (found.device != Device::none) return {-1, DosError::notRegularFile};
        return adopt(found.drive->openRegular(found.parts));
    }

    // Creating over a FIFO waits in its opening as an opening does; made again
    // after an interruption, it still leaves one file of length zero.
    HandleResult create(std::string_view dosPath) override {
        Located found = locate(dosPath);
        if (found.error != DosError::none) return {-1, found.error};
        if (found.device != Device::none) return adopt(openDevice(found, Access::write));
        return adopt(untilNotInterrupted([&] { return found.drive->create(found.parts); }));
    }

    HandleResult createNew(std::string_view dosPath) override {
        Located found = locate(dosPath);
        if (found.error != DosError::none) return {-1, found.error};
        // A device stands in every folder: its name is never free.
        if (found.device != Device::none) return {-1, DosError::fileExists};
        return adopt(found.drive->createNew(found.parts));
    }

    TransferResult read(int handle, std::span<std::uint8_t> into) override {
        OpenFile* file = find(handle);
        if (file == nullptr) return {0, DosError::accessDenied};
        TransferResult done = untilNotInterrupted(*file, [&](std::size_t at) { return file->read(into.subspan(at)); });
        // Bytes that came before the interruption are the read's result; the
        // signal is looked at before the next one.
        if (done.error == DosError::interrupted && done.count > 0) done.error = DosError::none;
        return done;
    }

    // A write that waits (a FIFO nobody reads) and that a signal cut short
    // writes the rest once the signal is served, nothing twice; when the run
    // is to end, it gives the interruption with the count written before it.
    TransferResult write(int handle, std::span<const std::uint8_t> bytes) override {
        OpenFile* file = find(handle);
        if (file == nullptr) return {0, DosError::accessDenied};
        return untilNotInterrupted(*file, [&](std::size_t at) { return file->write(bytes.subspan(at)); });
    }

    DosError seekToEnd(int handle) override {
        OpenFile* file = find(handle);
        return file == nullptr ? DosError::accessDenied : file->seekToEnd();
    }

    DosError seekTo(int handle, std::uint64_t position) override {
        OpenFile* file = find(handle);
        return file == nullptr ? DosError::accessDenied : file->seekTo(position);
    }

    DosError close(int handle) override {
        auto found = handles_.find(handle);
        if (found == handles_.end()) return DosError::accessDenied;
        std::unique_ptr<OpenFile> file = std::move(found->second.file);
        handles_.erase(found);
        return file->close();
    }

    bool isCharacterDevice(int handle) override {
        OpenFile* file = find(handle);
        return file != nullptr && file->isCharacterDevice();
    }

    bool mayReadAhead(int handle) override {
        OpenFile* file = find(handle);
        return file != nullptr && file->mayReadAhead();
    }

    void setRawMode(int handle) override {
        auto found = handles_.find(handle);
        if (found != handles_.end()) found->second.rawMode = true;
    }

    std::optional<std::string> currentDirectory(char driveLetter) override {
        char drive = dos::upperCase(driveLetter);
        if (driveOf(drive) == nullptr) return std::nullopt;
        if (drive == map_.currentDrive) return map_.currentDirectory;
        return std::string("\\");
    }

    char currentDrive() override { return map_.currentDrive; }

    DosDirectory list(std::string_view dosFolder) override {
        Located found = locate(dosFolder);
        if (found.error != DosError::none) return {{}, found.error};
        // A device is no folder, as a file is none.
        if (found.device != Device::none) return {{}, DosError::pathNotFound};
        return found.drive->list(found.parts);
    }

    std::shared_ptr<const DosDirectory> listNames(std::string_view dosFolder) override {
        Located found = locate(dosFolder);
        if (found.error == DosError::none && found.device != Device::none) found.error = DosError::pathNotFound;
        if (found.error != DosError::none) return std::make_shared<const DosDirectory>(DosDirectory{{}, found.error});
        return found.drive->listNames(found.parts);
    }

    HeldFolder openFolder(std::string_view dosFolder) override {
        Located found = locate(dosFolder);
        if (found.error != DosError::none) return {-1, {{}, found.error}};
        if (found.device != Device::none) return {-1, {{}, DosError::pathNotFound}};
        FolderOpening opening = found.drive->openFolder(found.parts);
        if (opening.listing.error != DosError::none) return {-1, std::move(opening.listing)};
        int folder = 1;
        while (folders_.count(folder) != 0) ++folder;
        folders_[folder] = Folder{std::move(opening.folder), std::string(dosFolder)};
        return {folder, std::move(opening.listing)};
    }

    HandleResult openRegularIn(int folder, const DosDirectoryEntry& entry) override {
        auto found = folders_.find(folder);
        if (found == folders_.end()) return {-1, DosError::accessDenied};
        if (found->second.held) return adopt(found->second.held->openRegular(entry));
        std::string path = found->second.dosFolder;
        if (!path.ends_with('\\') && !path.ends_with('/')) path += '\\';
        return openRegular(path + dosNameOf(entry));
    }

    DosError closeFolder(int folder) override {
        return folders_.erase(folder) == 0 ? DosError::accessDenied : DosError::none;
    }

    FileStatus status(std::string_view dosPath) override {
        Located found = locate(dosPath);
        if (found.error != DosError::none) return {.error = found.error};
        if (found.device != Device::none) return {.isDevice = true, .writable = true};
        return found.drive->status(found.parts);
    }

    std::vector<DosError> remove(std::string_view dosFolder, std::span<const std::string> dosNames) override {
        Located found = locate(dosFolder);
        if (found.error == DosError::none && found.device != Device::none) found.error = DosError::pathNotFound;
        if (found.error != DosError::none) return std::vector<DosError>(dosNames.size(), found.error);
        // Devices are never removed; the other names go to the drive together.
        std::vector<std::string> files;
        for (const std::string& name : dosNames) {
            if (deviceOf(name) == Device::none) files.push_back(name);
        }
        std::vector<DosError> removed = found.drive->remove(found.parts, files);
        std::vector<DosError> results;
        std::size_t next = 0;
        for (const std::string& name : dosNames) {
            results.push_back(deviceOf(name) == Device::none ? removed[next++] : DosError::accessDenied);
        }
        return results;
    }

    VolumeInfo volume(char driveLetter) override {
        Drive* drive = driveOf(dos::upperCase(driveLetter));
        if (drive == nullptr) return {.error = DosError::invalidDrive};
        return drive->volume();
    }

    void callBeforeWaiting(BeforeWaiting beforeWaiting) override {
        beforeWaiting_ = std::move(beforeWaiting);
        for (MadeDrive& made : drives_) {
            if (made.drive != nullptr) made.drive->callBeforeWaiting(beforeWaiting_);
        }
    }

    void callWhenInterrupted(WhenInterrupted whenInterrupted) override {
        whenInterrupted_ = std::move(whenInterrupted);
    }

    ProgramFile openProgram(std::string_view dosPath) override {
        Located found = locate(dosPath);
        ProgramFile program;
        program.error = found.error;
        if (found.error == DosError::none && found.device != Device::none) program.error = DosError::notExecutable;
        if (program.error != DosError::none) return program;
        return found.drive->openProgram(found.parts);
    }

    std::vector<ChildDrive> drivesForChild() override {
        std::vector<ChildDrive> handed;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            Drive* drive = driveOf(letter);
            std::optional<HandedDrive> given = drive != nullptr ? drive->handedToChild() : std::nullopt;
            std::optional<std::string> entry = given ? handedDriveEntry(letter, *given) : std::nullopt;
            if (entry) handed.push_back({given->descriptor, std::move(*entry)});
        }
        return handed;
    }

private:
    // The drive of a letter, made when the letter is first asked for and made
    // again when the map has given the letter another root since.
    Drive* driveOf(char letter) {
        if (letter < 'A' || letter > 'Z') return nullptr;
        std::size_t index = static_cast<std::size_t>(letter - 'A');
        const std::string& root = map_.roots[index];
        MadeDrive& made = drives_[index];
        if (root.empty()) return nullptr;
        if (made.drive == nullptr || made.root != root) {
            made = {root, chosenDrive(letter, root, map_.opened[index])};
            if (beforeWaiting_) made.drive->callBeforeWaiting(beforeWaiting_);
        }
        return made.drive.get();
    }

    // The drive the caller gives the letter, else the one of the kind its root is.
    std::unique_ptr<Drive> chosenDrive(char letter, const std::string& root,
                                       const std::shared_ptr<const OpenedRoot>& opened) {
        std::unique_ptr<Drive> given = givenDrive_ ? givenDrive_(letter, root) : nullptr;
        return given ? std::move(given) : makeDriveOf(root, opened);
    }

    Located locate(std::string_view dosPath) {
        Located found;
        if (dosPath.size() < 2 || dosPath[1] != ':') {
            found.error = DosError::invalidDrive;
            return found;
        }
        found.drive = driveOf(dos::upperCase(dosPath[0]));
        if (found.drive == nullptr) {
            found.error = DosError::invalidDrive;
            return found;
        }
        std::string_view rest = dosPath.substr(2);
        std::size_t start = 0;
        while (start <= rest.size()) {
            std::size_t end = rest.find_first_of("\\/", start);
            if (end == std::string_view::npos) end = rest.size();
            std::string_view part = rest.substr(start, end - start);
            // Parts that would step out of their folder name nothing on a drive.
            if (part == "." || part == "..") {
                found.error = DosError::pathNotFound;
                return found;
            }
            if (!part.empty()) found.parts.push_back(part);
            start = end + 1;
        }
        if (!found.parts.empty() && deviceOf(found.parts.back()) != Device::none) {
            found.device = deviceOf(found.parts.back());
            found.parts.pop_back();
            // A device stands in every folder that exists, and only there.
            FileStatus folder = found.drive->status(found.parts);
            if (folder.error != DosError::none || !folder.isDirectory) {
                // A drive that cannot be read at all says so; otherwise the folder is not there.
                found.error = isCriticalDeviceError(folder.error) ? folder.error : DosError::pathNotFound;
            }
        }
        return found;
    }

    static FileOpening openDevice(const Located& found, Access access) {
        int flags = (access == Access::read ? O_RDONLY : O_WRONLY) | O_NOCTTY | O_CLOEXEC;
        HostDescriptor descriptor(hostCalls().open(found.device == Device::nul ? "/dev/null" : "/dev/tty", flags, 0));
        // A process without a terminal has no CON to talk to.
        if (!descriptor.valid()) return {nullptr, DosError::driveNotReady};
        // The terminal's keys come when they come.
        const bool transfersMayWait = found.device == Device::con;
        return {makeDescriptorFile(std::move(descriptor), {.isDosDevice = true, .transfersMayWait = transfersMayWait}),
                DosError::none};
    }

    bool askAgain() { return whenInterrupted_ && whenInterrupted_(); }

    // An opening a signal cut short, made again for as long as the run goes on.
    template <typename Opening>
    FileOpening untilNotInterrupted(const Opening& opening) {
        for (;;) {
            FileOpening made = opening();
            if (made.error != DosError::interrupted || !askAgain()) return made;
        }
    }

    // A read or a write of the file from a byte count on, which a signal may
    // cut short: made again from where it stopped, for as long as the run
    // goes on; the count is all that was moved, the error the last part's.
    // What the screen gathered is seen first where the transfer may wait.
    template <typename Transfer>
    TransferResult untilNotInterrupted(const OpenFile& file, const Transfer& transfer) {
        TransferResult done;
        for (;;) {
            if (beforeWaiting_ && file.transfersMayWait()) beforeWaiting_();
            const TransferResult part = transfer(done.count);
            done.count += part.count;
            done.error = part.error;
            if (part.error != DosError::interrupted || !askAgain()) return done;
        }
    }

    OpenFile* find(int handle) {
        auto found = handles_.find(handle);
        return found == handles_.end() ? nullptr : found->second.file.get();
    }

    HandleResult adopt(FileOpening opening) {
        if (opening.error != DosError::none) return {-1, opening.error};
        int handle = firstHandle;
        while (handles_.count(handle) != 0) ++handle;
        handles_[handle] = Handle{std::move(opening.file), false};
        return {handle, DosError::none};
    }

    const DriveMap& map_;
    GivenDrive givenDrive_;
    std::array<MadeDrive, 26> drives_;
    std::map<int, Handle> handles_;
    std::map<int, Folder> folders_;  // folder handles, from 1
    BeforeWaiting beforeWaiting_;
    WhenInterrupted whenInterrupted_;
};

}  // namespace

std::unique_ptr<HostDisk> makeHostDrives(const DriveMap& drives, GivenDrive givenDrive) {
    return std::make_unique<DrivesDisk>(drives, std::move(givenDrive));
}

}  // namespace platform
