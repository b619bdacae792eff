// The host's own calls as the table's entries, and the table in force.

#include "platform/host/host_calls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(SYS_openat2)
#include <linux/openat2.h>
#endif

namespace platform {
namespace {

// The C library declares open with variable arguments, which does not fit the table's fixed
// signature, hence this wrapper; openat and fcntl are wrapped for the same reason. The mode counts
// only when the flags can create a file.
int hostOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int hostOpenat(int folder, const char* path, int flags, mode_t mode) { return ::openat(folder, path, flags, mode); }

long hostOpenat2(int folder, const char* path, const open_how* how, std::size_t size) {
#if defined(SYS_openat2)
    // syscall returns -1 and sets errno on failure, so the entry behaves like the library calls
    // beside it.
    return ::syscall(SYS_openat2, folder, path, how, size);
#else
    (void)folder, (void)path, (void)how, (void)size;
    // The same answer a kernel without the call gives, so callers have one case to handle whether
    // the build or the running host lacks it.
    errno = ENOSYS;
    return -1;
#endif
}

int hostFcntl(int descriptor, int command, int argument) { return ::fcntl(descriptor, command, argument); }

ssize_t hostGetdents64(int descriptor, void* into, std::size_t size) {
    return ::syscall(SYS_getdents64, descriptor, into, size);
}

int hostWindowSize(int descriptor, unsigned short* rows, unsigned short* columns) {
    winsize size{};
    // On failure rows and columns are left as the caller set them.
    if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return -1;
    *rows = size.ws_row;
    *columns = size.ws_col;
    return 0;
}

// rlimit's resource is an enum in glibc's C++ declarations.
int hostGetLimit(int resource, rlimit* limit) { return ::getrlimit(static_cast<__rlimit_resource_t>(resource), limit); }

int hostSetLimit(int resource, const rlimit* limit) {
    return ::setrlimit(static_cast<__rlimit_resource_t>(resource), limit);
}

// Designated initializers must follow the order of the fields in HostCalls, and a field left out
// would be a null pointer that crashes when called.
const HostCalls hostOwn{
    .open = hostOpen,
    .openat = hostOpenat,
    .openat2 = hostOpenat2,
    .read = ::read,
    .pread = ::pread,
    .write = ::write,
    .close = ::close,
    .lseek = ::lseek,
    .ftruncate = ::ftruncate,
    .fcntl = hostFcntl,
    .stat = ::stat,
    .fstat = ::fstat,
    .fstatat = ::fstatat,
    .fstatvfs = ::fstatvfs,
    .fstatfs = ::fstatfs,
    .faccessat = ::faccessat,
    .unlinkat = ::unlinkat,
    .readlink = ::readlink,
    .readlinkat = ::readlinkat,
    .realpath = ::realpath,
    .getcwd = ::getcwd,
    .getdents64 = hostGetdents64,
    .pipe2 = ::pipe2,
    .poll = ::poll,
    .spawn = ::posix_spawn,
    .waitpid = ::waitpid,
    .kill = ::kill,
    .sigaction = ::sigaction,
    .signalMask = ::pthread_sigmask,
    .raise = ::raise,
    .signalStack = ::sigaltstack,
    .isatty = ::isatty,
    .tcgetattr = ::tcgetattr,
    .tcsetattr = ::tcsetattr,
    .tcflush = ::tcflush,
    .windowSize = hostWindowSize,
    .getLimit = hostGetLimit,
    .setLimit = hostSetLimit,
    .cpuAffinity = ::sched_getaffinity,
    .clockTime = ::clock_gettime,
    .localTime = ::localtime_r,
};

HostCalls& inForce() {
    // A copy made on first use, so replacing the table in force leaves hostOwn unchanged.
    static HostCalls calls = hostOwn;
    return calls;
}

}  // namespace

const HostCalls& realHostCalls() { return hostOwn; }

// The reference is to the live table: one kept across a replacement sees the new entries.
const HostCalls& hostCalls() { return inForce(); }

// The old table is copied out before it is overwritten, which lets nested replacements be undone
// in reverse order. The assignment takes no lock, so no other thread may be using the table
// meanwhile.
HostCalls replaceHostCalls(const HostCalls& calls) {
    HostCalls previous = inForce();
    inForce() = calls;
    return previous;
}

}  // namespace platform
