// Opening host paths beneath a drive's root: openat2 where the kernel has it,
// else a walk of one part at a time that holds a descriptor of every folder on
// the way, so ".." steps back to the folder it came from and never above the
// root, and no part is looked up by a path string a second time.

#include "platform/disk/sealed_root.h"

#include "platform/disk/host_path_parts.h"
#include "platform/host/host_calls.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(SYS_openat2)
#include <linux/openat2.h>
#endif

namespace platform {
namespace {

// As many links as the host itself follows in one lookup.
constexpr int linkLimit = 40;

// What every opening adds; a path descriptor takes no more than close-on-exec
// (openat2 refuses anything else beside O_PATH).
int addedTo(int flags) { return (flags & O_PATH) != 0 ? O_CLOEXEC : O_CLOEXEC | O_NOCTTY; }

Beneath failedWith(int error) {
    Beneath result;
    result.error = error;
    return result;
}

Beneath opened(int descriptor) {
    Beneath result;
    if (descriptor < 0) {
        result.error = errno;
    } else {
        result.descriptor = HostDescriptor(descriptor);
    }
    return result;
}

// The parts of a path still to walk, the next one last: the walk takes them
// from the back, and a link's target goes before the rest by being pushed
// behind it, so that one vector serves the whole walk.
using PendingParts = std::vector<std::string>;

// Pushes the parts of a path (empty ones passed over) so that its first part
// is the next to walk.
void pushPartsOf(std::string_view path, PendingParts& pending) {
    const std::size_t first = pending.size();
    forEachPathPart(path, [&pending](std::string_view part) { pending.emplace_back(part); });
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
}

#if defined(SYS_openat2)
// The kernel's resolution beneath a folder (the root, or one opened beneath
// it); ENOSYS where the kernel lacks it.
Beneath openWithKernel(int folder, std::string_view relative, int flags, mode_t mode) {
    std::string path = relative.empty() ? std::string(".") : std::string(relative);
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | addedTo(flags));
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    // An opening that blocks (a FIFO) and is interrupted by a signal fails
    // with EINTR rather than being tried again: only the ending signals
    // interrupt calls, and the run must be able to end there.
    long descriptor = hostCalls().openat2(folder, path.c_str(), &how, sizeof how);
    if (descriptor >= 0) return opened(static_cast<int>(descriptor));
    return failedWith(errno);
}

// Where the kernel's answer is not the last word: EXDEV may be an absolute
// link back into the root, which only the walk follows; EAGAIN a rename the
// kernel could not rule out; ENOSYS or EPERM a kernel or a system call filter
// without openat2.
bool walkInstead(int error) { return error == ENOSYS || error == EPERM || error == EXDEV || error == EAGAIN; }
#endif

// The folders of the walk below the root: the last one is where it stands.
class WalkedFolders {
public:
    explicit WalkedFolders(const SealedRoot& root) : root_(root) {}
    int current() const { return folders_.empty() ? root_.descriptor.get() : folders_.back().get(); }
    void enter(HostDescriptor folder) { folders_.push_back(std::move(folder)); }
    // False at the root: ".." there would leave the drive.
    bool leave() {
        if (folders_.empty()) return false;
        folders_.pop_back();
        return true;
    }
    void backToRoot() { folders_.clear(); }

private:
    const SealedRoot& root_;
    std::vector<HostDescriptor> folders_;
};

// Reads the link that a descriptor (opened O_PATH and O_NOFOLLOW) holds.
bool readLink(int link, std::string& target) {
    char buffer[PATH_MAX + 1];
    ssize_t length = hostCalls().readlinkat(link, "", buffer, sizeof buffer);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) >= sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

// Puts a link's target in front of the parts still to walk: a relative one
// from the link's folder, an absolute one from the root when it names the
// root or a path below it. errno-style: 0, or why the link is no part of the drive.
int followLink(const SealedRoot& root, const std::string& target, WalkedFolders& folders, PendingParts& pending) {
    if (target.empty()) return ENOENT;
    std::string_view rest = target;
    if (target.front() == '/') {
        std::string_view real = root.realPath;
        bool atRoot = rest == real || (rest.starts_with(real) && (real == "/" || rest[real.size()] == '/'));
        if (!atRoot) return EXDEV;
        rest.remove_prefix(real == "/" ? 0 : real.size());
        folders.backToRoot();
    }
    // A target that ends in a slash names a folder, as the host reads it:
    // "." is walked after its last part.
    if (target.back() == '/') pending.emplace_back(".");
    pushPartsOf(rest, pending);
    return 0;
}

Beneath walk(const SealedRoot& root, std::string_view relative, int flags, mode_t mode) {
    WalkedFolders folders(root);
    PendingParts pending;
    pending.reserve(8);
    pushPartsOf(relative, pending);
    if (pending.empty()) pending.emplace_back(".");
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.back());
        pending.pop_back();
        bool last = pending.empty();
        if (part == "." || part == "..") {
            if (part == ".." && !folders.leave()) return failedWith(EXDEV);
            if (!last) continue;
            return opened(hostCalls().openat(folders.current(), ".", flags | addedTo(flags), mode));
        }
        // The part itself, never what a link there points to.
        HostDescriptor entry(hostCalls().openat(folders.current(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
        struct stat status {};
        bool exists = entry.valid() && hostCalls().fstat(entry.get(), &status) == 0;
        if (!exists && !(last && errno == ENOENT && (flags & O_CREAT) != 0)) return failedWith(errno);
        // An exclusive create is refused by anything at the last part, a link
        // above all, whose target it must never create or open.
        if (exists && last && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) return failedWith(EEXIST);
        if (exists && S_ISLNK(status.st_mode)) {
            std::string target;
            if (++links > linkLimit) return failedWith(ELOOP);
            if (!readLink(entry.get(), target)) return failedWith(errno);
            if (int refused = followLink(root, target, folders, pending); refused != 0) return failedWith(refused);
            // A link at the end that names a folder (a target "dir/") still ends the walk there.
            if (pending.empty()) pending.emplace_back(".");
            continue;
        }
        if (!last) {
            if (!S_ISDIR(status.st_mode)) return failedWith(ENOTDIR);
            folders.enter(std::move(entry));
            continue;
        }
        if (exists && (flags & O_DIRECTORY) != 0 && !S_ISDIR(status.st_mode)) return failedWith(ENOTDIR);
        if ((flags & O_PATH) != 0) return opened(entry.release());
        int descriptor = hostCalls().openat(folders.current(), part.c_str(), flags | addedTo(flags) | O_NOFOLLOW, mode);
        // A link put there since the part was looked at: walk the part again.
        if (descriptor < 0 && errno == ELOOP) {
            pending.push_back(part);
            if (++links > linkLimit) return failedWith(ELOOP);
            continue;
        }
        return opened(descriptor);
    }
    return failedWith(ENOENT);
}

}  // namespace

std::string realPathOf(int descriptor, const std::string& hostRoot) {
    std::string procPath = "/proc/self/fd/" + std::to_string(descriptor);
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t length = hostCalls().readlink(procPath.c_str(), buffer.data(), buffer.size());
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size() && buffer[0] == '/') {
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    if (hostCalls().realpath(hostRoot.c_str(), buffer.data()) != nullptr) return buffer.data();
    return {};
}

int openSealedRoot(const std::string& hostRoot, SealedRoot& root) {
    HostDescriptor descriptor(hostCalls().open(hostRoot.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!descriptor.valid()) return errno;
    std::string realPath = realPathOf(descriptor.get(), hostRoot);
    if (realPath.empty()) return errno;
    root.descriptor = std::move(descriptor);
    root.realPath = std::move(realPath);
    return 0;
}

Beneath openBeneath(const SealedRoot& root, std::string_view relative, int flags, mode_t mode, BeneathWay way) {
#if defined(SYS_openat2)
    if (way == BeneathWay::kernelFirst) {
        Beneath kernel = openWithKernel(root.descriptor.get(), relative, flags, mode);
        if (!walkInstead(kernel.error)) return kernel;
    }
#else
    (void)way;
#endif
    return walk(root, relative, flags, mode);
}

Beneath openBeneathFolder(const SealedRoot& root, int folder, std::string_view folderRelative, std::string_view name,
                          int flags) {
#if defined(SYS_openat2)
    // One part, resolved by the kernel within the folder: any link there that
    // leads out of it is EXDEV, and goes the whole way below.
    const bool onePart = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
    if (onePart && (flags & O_CREAT) == 0) {
        Beneath kernel = openWithKernel(folder, name, flags, 0);
        if (!walkInstead(kernel.error)) return kernel;
        // A kernel or a filter without openat2 says so again beneath the root: walk at once.
        if (kernel.error == ENOSYS || kernel.error == EPERM) {
            return openBeneath(root, beneathChild(folderRelative, name), flags, 0, BeneathWay::walkOnly);
        }
    }
#else
    (void)folder;
#endif
    return openBeneath(root, beneathChild(folderRelative, name), flags);
}

std::string beneathChild(std::string_view relative, std::string_view name) {
    std::string path(relative);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace platform
