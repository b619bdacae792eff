/*
 * Binds a folder onto itself and remounts it read-only in a private mount namespace; the first
 * step that fails leaves its reason in why_, which also tells the destructor whether to unmount.
 */
#include "tests/support/read_only_mount.h"

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

namespace raken::tests {

namespace {

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

ReadOnlyMount::ReadOnlyMount(std::string path) : path_(std::move(path)) {
    if (unshare(CLONE_NEWNS) != 0) {
        why_ = failed("unshare(CLONE_NEWNS)");
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why_ = failed("making the mounts private");
    } else if (mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = failed("bind mount");
    } else if (mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why_ = failed("remount read-only");
        // Undone here, because with why_ set the destructor would leave the writable bind mount in
        // place.
        umount2(path_.c_str(), MNT_DETACH);
    }
}

ReadOnlyMount::~ReadOnlyMount() {
    if (mounted()) umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace raken::tests
