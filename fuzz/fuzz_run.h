#pragma once
// What the fuzz targets run on. A program run per input (FuzzRun) is the
// stand-in run of the tests with drive C in memory: the host disk's handles,
// devices and lookup run as they do for the programs, on files the input puts
// there, and no file of the host is written or read per input. The targets
// that test the host's own file system (name lookup, the walk beneath a root,
// the reading of disc images) work in a scratch folder made once per fuzzer
// process.

#include "fuzz/fuzz_check.h"
#include "platform/host/host_descriptor.h"
#include "platform/host/host_transfer.h"
#include "platform/testing/memory_drive.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace raken::fuzz {

// The scratch folder of this fuzzer process, made with mkdtemp and removed at
// its exit: on the host's memory file system (/dev/shm) where it has one, so
// that the files written per input go through the kernel's own file system
// code without waiting on a disk, else where the tests make theirs. A
// function-local static because libFuzzer calls the target once per input and
// the folder should be made once.
inline const tests::TempFolder& scratchFolder() {
    static const tests::TempFolder folder = [] {
        struct stat status {};
        bool memoryFolder =
            stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode) && access("/dev/shm", W_OK | X_OK) == 0;
        return memoryFolder ? tests::TempFolder(std::string("/dev/shm")) : tests::TempFolder();
    }();
    return folder;
}

// Puts the bytes in a file of the scratch folder with one open, write, cut
// and close: written over and cut to its length rather than emptied first, so
// that the memory file system keeps the pages of the input before (for the
// images, tens of kilobytes each time); TempFolder::write would also make the
// folders on the way and go through a file stream.
inline void putScratchFile(const std::string& name, std::string_view bytes) {
    platform::HostDescriptor file(::open(scratchFolder().at(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    require(file.valid(), "the scratch file opens");
    platform::HostTransfer written =
        platform::writeFully(file.get(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    require(written.hostErrno == 0 && ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 && file.reset() == 0,
            "the scratch file is written");
}

// A scratch file that a target writes with every input, held open for the
// process together with the bytes it holds. An image is tens of kilobytes and
// a mutation changes a few bytes of it, so each input writes only the
// 4096-byte blocks (the memory file system's pages) that differ from the
// file as it stands, and cuts the file when the input is shorter; the file
// then holds exactly the input, as a whole write would leave it.
struct HeldScratchFile {
    std::string path;
    platform::HostDescriptor file;
    std::string bytes;  // what the file holds
};

inline HeldScratchFile holdScratchFile(const std::string& name) {
    HeldScratchFile held{.path = scratchFolder().at(name), .file = {}, .bytes = {}};
    held.file = platform::HostDescriptor(::open(held.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    require(held.file.valid(), "the scratch file opens");
    return held;
}

inline void rewriteScratchFile(HeldScratchFile& held, std::string_view bytes) {
    constexpr std::size_t block = 4096;
    auto blockDiffers = [&](std::size_t at) {
        std::size_t length = std::min(block, bytes.size() - at);
        return at + length > held.bytes.size() || std::memcmp(held.bytes.data() + at, bytes.data() + at, length) != 0;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (!blockDiffers(at)) {
            at += block;
            continue;
        }
        std::size_t end = at;
        while (end < bytes.size() && blockDiffers(end)) end += block;
        end = std::min(end, bytes.size());
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
        require(::lseek(held.file.get(), static_cast<off_t>(at), SEEK_SET) == static_cast<off_t>(at) &&
                    platform::writeFully(held.file.get(), std::span(first, end - at)).hostErrno == 0,
                "the scratch file is written");
        at = end;
    }
    if (bytes.size() < held.bytes.size()) {
        require(::ftruncate(held.file.get(), static_cast<off_t>(bytes.size())) == 0, "the scratch file is cut");
    }
    held.bytes.assign(bytes);
}

// The bytes of a regular file, read the same lean way; nullopt for anything else.
inline std::optional<std::string> regularFileBytes(const std::string& path) {
    platform::HostDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.valid() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    platform::HostTransfer read =
        platform::readFully(file.get(), std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    require(read.hostErrno == 0 && read.count == bytes.size(), "a scratch file reads whole");
    return bytes;
}

// A run over the stand-ins whose drive C is the files given (kept by
// reference); an ending of the run comes back as
// platform::testing::RunEnded. Standard input and output count as
// redirected, so a report never waits for a key.
class FuzzRun : public tests::StandInRun {
public:
    explicit FuzzRun(platform::testing::MemoryFiles& driveC) : StandInRun({.memoryDriveC = &driveC}) {}
};

}  // namespace raken::fuzz
