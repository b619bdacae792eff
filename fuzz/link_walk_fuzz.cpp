// Opening paths beneath a drive's root when its links hold any target: the
// input gives the targets of three links (split at byte 0), and paths through
// them are opened the kernel's way and by the walk alone. Whatever opens lies
// beneath the root, both ways open the same file or both refuse, and a
// creation through the links never makes a file outside.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "platform/disk/sealed_root.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace raken::fuzz {
namespace {

// The drive (with a folder and a file in it) beside an outside folder, and
// the drive's root opened once. The links are made again only where the
// input gives another target than the one before, and what the creations
// made goes at the end of each input, so that every input starts from the
// same tree.
struct LinkedDrive {
    std::string top;
    platform::SealedRoot root;
    std::string linkTargets[3];  // as the links stand; empty: no link there

    LinkedDrive() {
        const tests::TempFolder& folder = scratchFolder();
        folder.write("drive/a/file.txt", "inside");
        folder.write("drive/b/file.txt", "inside");
        folder.write("outside/file.txt", "outside");
        top = std::filesystem::canonical(folder.path()).string();
        require(platform::openSealedRoot(top + "/drive", root) == 0, "the drive root opens");
    }
};

LinkedDrive& linkedDrive() {
    static LinkedDrive drive;
    return drive;
}

std::string hostPathOf(int descriptor) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX + 1];
    ssize_t length = readlink(link, path, PATH_MAX);
    require(length > 0, "an open descriptor has a host path");
    return std::string(path, static_cast<std::size_t>(length));
}

bool isBeneath(const std::string& path, const std::string& root) {
    return path == root || path.starts_with(root + "/");
}

void checkBothWays(const LinkedDrive& drive, const std::string& relative, int flags) {
    platform::Beneath kernel = platform::openBeneath(drive.root, relative, flags, 0600);
    platform::Beneath walked = platform::openBeneath(drive.root, relative, flags, 0600, platform::BeneathWay::walkOnly);
    require(kernel.descriptor.valid() == walked.descriptor.valid(), "both ways open, or both refuse");
    if (!kernel.descriptor.valid()) return;
    struct stat byKernel {};
    struct stat byWalk {};
    require(fstat(kernel.descriptor.get(), &byKernel) == 0 && fstat(walked.descriptor.get(), &byWalk) == 0,
            "an open descriptor has a status");
    require(byKernel.st_ino == byWalk.st_ino && byKernel.st_dev == byWalk.st_dev, "both ways open the same file");
    require(isBeneath(hostPathOf(kernel.descriptor.get()), drive.root.realPath), "what opens lies beneath the root");
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    LinkedDrive& drive = linkedDrive();
    const std::string_view input = asText(data, size);
    const char* const links[] = {"drive/l0", "drive/a/l1", "drive/b/l2"};
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::size(links); ++i) {
        std::size_t end = std::min(input.find('\0', start), input.size());
        std::string target(input.substr(std::min(start, input.size()), end - std::min(start, input.size())));
        start = end + 1;
        // '@' at the start stands for the scratch folder's real path, so that
        // absolute links into the drive and beside it are reached too.
        if (!target.empty() && target[0] == '@') target.replace(0, 1, drive.top);
        // A target the host refuses to hold makes no link.
        if (target.size() >= PATH_MAX) target.clear();
        if (target == drive.linkTargets[i]) continue;
        std::string path = drive.top + "/" + links[i];
        require(unlink(path.c_str()) == 0 || errno == ENOENT, "the link before goes");
        require(target.empty() || symlink(target.c_str(), path.c_str()) == 0, "the link is made");
        drive.linkTargets[i] = std::move(target);
    }
    for (const char* relative : {"l0", "l0/file.txt", "a/l1", "a/l1/file.txt", "b/l2", "b/l2/l0", "a/l1/../l0"}) {
        checkBothWays(drive, relative, O_RDONLY);
        checkBothWays(drive, relative, O_PATH);
    }
    // Creating through the links: never a new file outside the drive.
    for (const char* relative : {"l0", "a/l1/new.txt", "b/l2"}) {
        platform::Beneath created = platform::openBeneath(drive.root, relative, O_WRONLY | O_CREAT, 0600);
        if (created.descriptor.valid()) {
            std::string path = hostPathOf(created.descriptor.get());
            require(isBeneath(path, drive.root.realPath), "what is created lies beneath the root");
            // Anything but the two files of the tree was made here.
            const std::string& real = drive.root.realPath;
            if (path != real + "/a/file.txt" && path != real + "/b/file.txt") {
                require(unlink(path.c_str()) == 0, "what was created goes");
            }
        }
    }
    struct stat outside {};
    require(stat((drive.top + "/outside").c_str(), &outside) == 0, "the outside folder stays");
    require(std::distance(std::filesystem::directory_iterator(drive.top + "/outside"),
                          std::filesystem::directory_iterator()) == 1,
            "nothing is created outside");
    return 0;
}
