// The entries are written and read here only; the descriptors are checked
// with one fstat before anything is taken over.

#include "platform/disk/handed_drives.h"

#include "platform/host/host_calls.h"

#include <charconv>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Passes an open drive root from one process to another as text: the writing side records the
// descriptor with the device and inode it is open on, and the reading side parses that text, then
// compares it with a new fstat. Parsing alone proves nothing about the descriptor, so
// handedRootOf's result has to go through takeHandedRoot before use. Both sides build the name
// here and share the field order, so a change to either must be made in both.
std::string entryName(char letter) { return std::string(handedDrivePrefix) + letter; }

// The colon-separated decimal numbers of a value; nullopt when any is not one.
std::optional<std::vector<std::uint64_t>> numbersOf(std::string_view value) {
    std::vector<std::uint64_t> numbers;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = std::min(value.find(':', start), value.size());
        std::uint64_t number = 0;
        const char* first = value.data() + start;
        const char* last = value.data() + end;
        auto [stop, error] = std::from_chars(first, last, number);
        // An empty field, a sign, trailing characters or a number too large for 64 bits rejects
        // the whole value. "7:2049:77" gives 7, 2049 and 77, while "7:2049:" fails because its
        // last field is empty.
        if (first == last || error != std::errc() || stop != last) return std::nullopt;
        numbers.push_back(number);
        if (end == value.size()) return numbers;
        start = end + 1;
    }
}

}  // namespace

std::optional<std::string> handedDriveEntry(char letter, const HandedDrive& handed) {
    struct stat status {};
    if (handed.descriptor < 0 || hostCalls().fstat(handed.descriptor, &status) != 0) return std::nullopt;
    std::string entry = entryName(letter) + "=" + std::to_string(handed.descriptor) + ":" +
                        std::to_string(static_cast<std::uint64_t>(status.st_dev)) + ":" +
                        std::to_string(static_cast<std::uint64_t>(status.st_ino));
    // Tests presence, not value, so a track start of 0 is still written as ":0".
    if (handed.trackStart) entry += ":" + std::to_string(*handed.trackStart);
    return entry;
}

bool isHandedDriveEntry(std::string_view entry) {
    return entry.substr(0, handedDrivePrefix.size()) == handedDrivePrefix;
}

std::optional<HandedRoot> handedRootOf(const EnvironmentBlock& block, char letter) {
    std::optional<std::string_view> value = findEntry(block, entryName(letter));
    if (!value) return std::nullopt;
    std::optional<std::vector<std::uint64_t>> numbers = numbersOf(*value);
    // The upper bound also keeps the cast to int below from overflowing.
    if (!numbers || numbers->size() < 3 || numbers->size() > 4 || (*numbers)[0] > 1'000'000) return std::nullopt;
    HandedRoot handed{static_cast<int>((*numbers)[0]), (*numbers)[1], (*numbers)[2], std::nullopt};
    if (numbers->size() == 4) handed.trackStart = (*numbers)[3];
    return handed;
}

std::optional<OpenedRoot> takeHandedRoot(const HandedRoot& handed, const std::string& hostRoot) {
    struct stat status {};
    // A number that is closed or reused for another file in this process fails here.
    if (hostCalls().fstat(handed.descriptor, &status) != 0 ||
        static_cast<std::uint64_t>(status.st_dev) != handed.device ||
        static_cast<std::uint64_t>(status.st_ino) != handed.inode) {
        return std::nullopt;
    }
    const DriveKind kind = driveKindOf(status.st_mode);
    if (kind == DriveKind::notReady) return std::nullopt;
    OpenedRoot opened;
    opened.hostRoot = hostRoot;
    opened.kind = kind;
    if (kind == DriveKind::folder) {
        std::string realPath = realPathOf(handed.descriptor, hostRoot);
        // Every refusal comes before the descriptor is flagged or owned, so the caller still finds
        // it as it was.
        if (realPath.empty()) return std::nullopt;
        hostCalls().fcntl(handed.descriptor, F_SETFD, FD_CLOEXEC);
        opened.sealed.realPath = std::move(realPath);
        // From here the opened root owns the descriptor.
        opened.sealed.descriptor = HostDescriptor(handed.descriptor);
    } else {
        hostCalls().fcntl(handed.descriptor, F_SETFD, FD_CLOEXEC);
        image::OpenedImageFile file = image::imageFileOn(handed.descriptor);
        opened.image = std::move(file.file);
        opened.imageError = file.error;
        opened.trackStart = handed.trackStart;
    }
    return opened;
}

}  // namespace platform
