// The DOS disk on the host folders of a drive map. A DOS handle stands for one
// host file descriptor (opened close-on-exec, so a child never inherits it);
// names are found through findOnHost, and every errno goes through the table
// of host_errors.cpp. Handles are numbered from 5, the first one DOS gives a
// program, lowest free first.

#include "platform/host_errors.h"
#include "platform/host_services.h"
#include "platform/host_transfer.h"

#include <cerrno>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int firstHandle = 5;

struct OpenHandle {
    int descriptor = -1;
    Device device = Device::none;
    bool rawMode = false;  // noted only: the host passes bytes as they are
};

class HostDisk : public Disk {
public:
    explicit HostDisk(const DriveMap& drives) : drives_(drives) {}

    ~HostDisk() override {
        for (auto& [handle, open] : handles_) ::close(open.descriptor);
    }

    HandleResult open(std::string_view dosPath, Access access) override {
        HostPath found = findOnHost(drives_, dosPath);
        if (found.error != DosError::none) return {-1, found.error};
        return openAt(found, access == Access::read ? O_RDONLY : O_WRONLY, false);
    }

    HandleResult create(std::string_view dosPath) override {
        HostPath found = findOnHost(drives_, dosPath);
        // A missing last part is where the new file goes; any other refusal stands.
        if (found.error != DosError::none && !(found.error == DosError::fileNotFound && !found.path.empty())) {
            return {-1, found.error};
        }
        if (found.device != Device::none) return openAt(found, O_WRONLY, false);
        return openAt(found, O_WRONLY | O_CREAT | O_TRUNC, true);
    }

    TransferResult read(int handle, std::span<std::uint8_t> into) override {
        const OpenHandle* open = find(handle);
        if (open == nullptr) return {0, DosError::accessDenied};
        if (into.empty()) return {};
        HostTransfer done = readFully(open->descriptor, into, open->device == Device::none);
        return {done.count, done.hostErrno == 0 ? DosError::none : dosErrorFromErrno(done.hostErrno)};
    }

    TransferResult write(int handle, std::span<const std::uint8_t> bytes) override {
        const OpenHandle* open = find(handle);
        if (open == nullptr) return {0, DosError::accessDenied};
        if (bytes.empty()) return {0, cutAtPosition(*open)};
        HostTransfer done = writeFully(open->descriptor, bytes);
        return {done.count, done.hostErrno == 0 ? DosError::none : dosErrorFromErrno(done.hostErrno)};
    }

    DosError seekToEnd(int handle) override {
        const OpenHandle* open = find(handle);
        if (open == nullptr) return DosError::accessDenied;
        if (open->device != Device::none) return DosError::none;
        if (lseek(open->descriptor, 0, SEEK_END) < 0) return dosErrorFromErrno(errno);
        return DosError::none;
    }

    DosError close(int handle) override {
        auto found = handles_.find(handle);
        if (found == handles_.end()) return DosError::accessDenied;
        int descriptor = found->second.descriptor;
        handles_.erase(found);
        // The descriptor is gone even when close reports an error, so it is
        // never closed twice; the error still tells of data that may be lost.
        if (::close(descriptor) != 0 && errno != EINTR) return dosErrorFromErrno(errno);
        return DosError::none;
    }

    bool isCharacterDevice(int handle) override {
        const OpenHandle* open = find(handle);
        struct stat status {};
        return open != nullptr && fstat(open->descriptor, &status) == 0 && S_ISCHR(status.st_mode);
    }

    void setRawMode(int handle) override {
        auto found = handles_.find(handle);
        if (found != handles_.end()) found->second.rawMode = true;
    }

    std::optional<std::string> currentDirectory(char driveLetter) override {
        char drive =
            (driveLetter >= 'a' && driveLetter <= 'z') ? static_cast<char>(driveLetter - 'a' + 'A') : driveLetter;
        if (drive < 'A' || drive > 'Z' || drives_.roots[static_cast<std::size_t>(drive - 'A')].empty()) {
            return std::nullopt;
        }
        if (drive == drives_.currentDrive) return drives_.currentDirectory;
        return std::string("\\");
    }

    char currentDrive() override { return drives_.currentDrive; }

private:
    const OpenHandle* find(int handle) const {
        auto found = handles_.find(handle);
        return found == handles_.end() ? nullptr : &found->second;
    }

    HandleResult openAt(const HostPath& found, int flags, bool creating) {
        if (found.device == Device::con) {
            int descriptor = ::open("/dev/tty", (flags & O_ACCMODE) | O_NOCTTY | O_CLOEXEC);
            // A process without a terminal has no CON to talk to.
            if (descriptor < 0) return {-1, DosError::driveNotReady};
            return {adopt(descriptor, found.device), DosError::none};
        }
        int descriptor = ::open(found.path.c_str(), flags | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            int error = errno;
            return {-1, creating ? dosErrorFromCreateErrno(error) : dosErrorFromErrno(error)};
        }
        struct stat status {};
        if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
            // A directory of that name is no file to read or write.
            ::close(descriptor);
            return {-1, DosError::accessDenied};
        }
        return {adopt(descriptor, found.device), DosError::none};
    }

    int adopt(int descriptor, Device device) {
        int handle = firstHandle;
        while (handles_.count(handle) != 0) ++handle;
        handles_[handle] = OpenHandle{descriptor, device, false};
        return handle;
    }

    // A write of zero bytes cuts the file at its position, as DOS does.
    static DosError cutAtPosition(const OpenHandle& open) {
        if (open.device != Device::none) return DosError::none;
        off_t position = lseek(open.descriptor, 0, SEEK_CUR);
        if (position < 0 || ftruncate(open.descriptor, position) != 0) return dosErrorFromErrno(errno);
        return DosError::none;
    }

    const DriveMap& drives_;
    std::map<int, OpenHandle> handles_;
};

}  // namespace

std::unique_ptr<Disk> makeHostDisk(const DriveMap& drives) { return std::make_unique<HostDisk>(drives); }

}  // namespace platform
