#pragma once
// The host calls platform/ makes directly, through one table that a test can
// replace, as SQLite reaches every system call through its own: so that a
// test can make the Nth write fail with ENOSPC, or every read from the third
// on give one byte, and see what the platform makes of it. Each entry has the
// shape of the call it stands for and sets errno as that call does. Calls
// made inside libc or libarchive are not in it, nor those of a signal
// handler, which must not depend on a table a test may be swapping.
//
// The table is the one piece of process-wide state besides the signal notes:
// it stands for the host itself, not for a run, and the production table is
// the host's own calls. Replacing it is for tests, between runs.

#include <cstddef>
#include <ctime>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <termios.h>

struct open_how;  // linux/openat2.h

namespace platform {

struct HostCalls {
    // Files and folders.
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int folder, const char* path, int flags, mode_t mode);
    // The kernel's openat2; ENOSYS where the host has none.
    long (*openat2)(int folder, const char* path, const open_how* how, std::size_t size);
    ssize_t (*read)(int descriptor, void* into, std::size_t count);
    ssize_t (*pread)(int descriptor, void* into, std::size_t count, off_t offset);
    ssize_t (*write)(int descriptor, const void* bytes, std::size_t count);
    int (*close)(int descriptor);
    off_t (*lseek)(int descriptor, off_t offset, int whence);
    int (*ftruncate)(int descriptor, off_t length);
    // fcntl with an int argument (F_GETFL, F_SETFL, ...); the argument is
    // passed over by commands that take none.
    int (*fcntl)(int descriptor, int command, int argument);
    int (*stat)(const char* path, struct stat* status);
    int (*fstat)(int descriptor, struct stat* status);
    int (*fstatat)(int folder, const char* path, struct stat* status, int flags);
    int (*fstatvfs)(int descriptor, struct statvfs* status);
    // The kind of file system a descriptor lies on (a network's, FUSE, ...).
    int (*fstatfs)(int descriptor, struct statfs* status);
    int (*faccessat)(int folder, const char* path, int mode, int flags);
    int (*unlinkat)(int folder, const char* path, int flags);
    ssize_t (*readlink)(const char* path, char* into, std::size_t size);
    ssize_t (*readlinkat)(int folder, const char* path, char* into, std::size_t size);
    char* (*realpath)(const char* path, char* resolved);
    char* (*getcwd)(char* into, std::size_t size);
    // The entries of a folder, a buffer of linux_dirent64 records at a time
    // (0 at the end); read through readHostFolder (host_folder.h).
    ssize_t (*getdents64)(int descriptor, void* into, std::size_t size);

    // Children, pipes and signals.
    int (*pipe2)(int ends[2], int flags);
    int (*poll)(pollfd* watched, nfds_t count, int timeoutMilliseconds);
    int (*spawn)(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const arguments[], char* const environment[]);
    pid_t (*waitpid)(pid_t child, int* status, int options);
    int (*kill)(pid_t process, int signal);
    int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* previous);
    int (*signalMask)(int how, const sigset_t* set, sigset_t* previous);  // pthread_sigmask
    int (*raise)(int signal);
    // The calling thread's alternate signal stack, as sigaltstack.
    int (*signalStack)(const stack_t* stack, stack_t* previous);

    // The terminal.
    int (*isatty)(int descriptor);
    int (*tcgetattr)(int descriptor, termios* settings);
    int (*tcsetattr)(int descriptor, int when, const termios* settings);
    // Discards what was typed and not yet read (TCIFLUSH) or written and not yet sent.
    int (*tcflush)(int descriptor, int queue);
    // ioctl TIOCGWINSZ: the terminal's size in rows and columns.
    int (*windowSize)(int descriptor, unsigned short* rows, unsigned short* columns);

    // The process's own resources: getrlimit and setrlimit, and the
    // processors it may run on (sched_getaffinity).
    int (*getLimit)(int resource, rlimit* limit);
    int (*setLimit)(int resource, const rlimit* limit);
    int (*cpuAffinity)(pid_t process, std::size_t size, cpu_set_t* allowed);

    // The clock and local time.
    int (*clockTime)(clockid_t clock, timespec* now);
    std::tm* (*localTime)(const std::time_t* when, std::tm* local);  // localtime_r
};

// The host's own calls.
const HostCalls& realHostCalls();

// The table in force: the host's own, or the one a test put in.
const HostCalls& hostCalls();

// Puts a table in force and gives the one it replaced; for tests, between
// runs (ScopedHostCalls puts the old one back).
HostCalls replaceHostCalls(const HostCalls& calls);

// A table in force while the object lives, the one before it put back after.
class ScopedHostCalls {
public:
    explicit ScopedHostCalls(const HostCalls& calls) : previous_(replaceHostCalls(calls)) {}
    ~ScopedHostCalls() { replaceHostCalls(previous_); }
    ScopedHostCalls(const ScopedHostCalls&) = delete;
    ScopedHostCalls& operator=(const ScopedHostCalls&) = delete;

private:
    HostCalls previous_;
};

}  // namespace platform
