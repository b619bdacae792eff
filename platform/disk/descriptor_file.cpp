// An open file on a host descriptor: reads and writes through the one
// transfer helper, every errno through the one table, and the DOS cut of a
// zero-byte write as a truncation at the file's position. A file with no
// position (a FIFO, a socket) has nothing to cut and no end to move to, and a
// character device nothing to cut, as a DOS device has none: a login script
// that is a FIFO or a device node gets its records.

#include "platform/disk/descriptor_file.h"
#include "platform/host/host_calls.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_transfer.h"

#include <cerrno>
#include <limits>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class DescriptorFile : public OpenFile {
public:
    DescriptorFile(HostDescriptor descriptor, const DescriptorFacts& facts)
        : descriptor_(std::move(descriptor)), facts_(facts) {}

    TransferResult read(std::span<std::uint8_t> into) override {
        if (into.empty()) return {};
        HostTransfer done = readFully(descriptor_.get(), into, !facts_.isDosDevice);
        return {done.count, dosErrorFromErrno(done.hostErrno)};
    }

    TransferResult write(std::span<const std::uint8_t> bytes) override {
        if (bytes.empty()) return {0, cutAtPosition()};
        // Cut short by a signal, it tells so with the count written: the disk serves it.
        HostTransfer done = writeFully(descriptor_.get(), bytes, true);
        return {done.count, dosErrorFromErrno(done.hostErrno)};
    }

    DosError seekToEnd() override {
        if (facts_.isDosDevice) return DosError::none;
        if (hostCalls().lseek(descriptor_.get(), 0, SEEK_END) < 0 && errno != ESPIPE) return dosErrorFromErrno(errno);
        return DosError::none;
    }

    DosError seekTo(std::uint64_t position) override {
        if (facts_.isDosDevice) return DosError::none;
        if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return DosError::deviceFailure;
        if (hostCalls().lseek(descriptor_.get(), static_cast<off_t>(position), SEEK_SET) < 0)
            return dosErrorFromErrno(errno);
        return DosError::none;
    }

    bool isCharacterDevice() override {
        // The kind of an open file never changes; the opening may know it.
        if (facts_.isCharacterDevice) return *facts_.isCharacterDevice;
        struct stat status {};
        return hostCalls().fstat(descriptor_.get(), &status) == 0 && S_ISCHR(status.st_mode);
    }

    bool transfersMayWait() const override { return facts_.transfersMayWait; }
    bool mayReadAhead() const override { return facts_.mayReadAhead; }

    DosError close() override {
        // The descriptor is gone even when close reports an error; the error
        // still tells of data that may be lost.
        if (descriptor_.reset() != 0 && errno != EINTR) return dosErrorFromErrno(errno);
        return DosError::none;
    }

private:
    DosError cutAtPosition() {
        // A character device (a device node in a folder) has no length to cut either.
        if (facts_.isDosDevice || isCharacterDevice()) return DosError::none;
        off_t position = hostCalls().lseek(descriptor_.get(), 0, SEEK_CUR);
        if (position < 0 && errno == ESPIPE) return DosError::none;
        if (position < 0 || hostCalls().ftruncate(descriptor_.get(), position) != 0) return dosErrorFromErrno(errno);
        return DosError::none;
    }

    HostDescriptor descriptor_;
    DescriptorFacts facts_;
};

}  // namespace

std::unique_ptr<OpenFile> makeDescriptorFile(HostDescriptor descriptor, const DescriptorFacts& facts) {
    return std::make_unique<DescriptorFile>(std::move(descriptor), facts);
}

}  // namespace platform
