/*
 * Looks at another process from outside, through its /proc entries and through pidfds. The
 * questions about blocking rest on systemCallOf, which takes one snapshot of the main thread; the
 * small predicates then sort the call's number into kinds. Each answer describes a moment that may
 * have passed when the caller reads it, so a test that waits for a state has to ask again.
 * Descriptors, children and pending signals are read from their own /proc entries.
 */
#include "tests/terminal/process_watch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tests::terminal {

namespace {

bool tracingDeclaredOff() {
    const char* value = std::getenv("RAKEN_TEST_WITHOUT_TRACING");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string procPath(pid_t pid, const char* file) { return "/proc/" + std::to_string(pid) + "/" + file; }

}  // namespace

SystemCall systemCallOf(pid_t pid) {
    if (pid <= 0) return {};
    if (tracingDeclaredOff()) return {CallState::refused, -1};
    const int descriptor = open(procPath(pid, "syscall").c_str(), O_RDONLY | O_CLOEXEC);
    // A process that does not exist has no /proc directory, which gives ENOENT; other failures,
    // such as a denied permission, count as refused.
    if (descriptor < 0) return {errno == ENOENT || errno == ESRCH ? CallState::gone : CallState::refused, -1};
    char text[256];
    const ssize_t got = read(descriptor, text, sizeof text - 1);
    // Saved before close, which may change errno, because the next check tells an ended process
    // from a refusal by it.
    const int readErrno = errno;
    close(descriptor);
    if (got < 0) return {readErrno == ESRCH ? CallState::gone : CallState::refused, -1};
    text[got] = '\0';
    // "running", "-1 sp pc" when blocked outside a call, or the call's number
    // and arguments.
    if (std::strncmp(text, "running", 7) == 0) return {CallState::running, -1};
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // No number at all, or the -1 of a thread blocked outside a call, is reported as running, so
    // blocked always comes with a real call number.
    if (end == text || number < 0) return {CallState::running, -1};
    // The first argument follows the number in hexadecimal, and base 16 accepts its 0x prefix: "1
    // 0x5 ..." gives number 1 and argument 5.
    return {CallState::blocked, number, std::strtol(end, nullptr, 16)};
}

bool maySeeSystemCalls(pid_t pid) {
    const CallState state = systemCallOf(pid).state;
    return state == CallState::blocked || state == CallState::running;
}

// Some architectures lack the older calls, so their numbers are tested only where the headers
// define them.
bool isOpening(long number) {
#if defined(SYS_openat2)
    if (number == SYS_openat2) return true;
#endif
#if defined(SYS_open)
    if (number == SYS_open) return true;
#endif
    return number == SYS_openat;
}

bool isReading(long number) { return number == SYS_read || number == SYS_readv || number == SYS_pread64; }

bool isWriting(long number) { return number == SYS_write || number == SYS_writev; }

bool isWaitingForInput(long number) {
#if defined(SYS_poll)
    if (number == SYS_poll) return true;
#endif
#if defined(SYS_select)
    if (number == SYS_select) return true;
#endif
    return number == SYS_ppoll || number == SYS_pselect6;
}

bool isWaitingForChild(long number) { return number == SYS_wait4 || number == SYS_waitid; }

bool blockedIn(pid_t pid, bool (*kind)(long number)) {
    // One snapshot serves both tests, so the state and the number belong to the same moment.
    const SystemCall call = systemCallOf(pid);
    return call.state == CallState::blocked && kind(call.number);
}

bool blockedWritingTo(pid_t pid, const std::string& path) {
    const SystemCall call = systemCallOf(pid);
    if (call.state != CallState::blocked || !isWriting(call.number) || call.firstArgument < 0) return false;
    std::error_code unreadable;
    // The argument is a descriptor of the watched process, so it is looked up in that process's
    // own table: descriptor 5 of process 42 is the link /proc/42/fd/5.
    const std::filesystem::path file =
        std::filesystem::read_symlink(procPath(pid, ("fd/" + std::to_string(call.firstArgument)).c_str()), unreadable);
    // The link holds a resolved path, so the given path is resolved too before they are compared.
    // The error of the link read is tested first, as the second call overwrites it.
    return !unreadable && file == std::filesystem::weakly_canonical(path, unreadable);
}

std::vector<pid_t> childrenOf(pid_t pid) {
    std::ifstream file(procPath(pid, ("task/" + std::to_string(pid) + "/children").c_str()));
    std::vector<pid_t> children;
    pid_t child = -1;
    while (file >> child) children.push_back(child);
    return children;
}

std::string programNameOf(pid_t pid) {
    std::ifstream file(procPath(pid, "cmdline"), std::ios::binary);
    std::string first;
    std::getline(file, first, '\0');
    const std::size_t slash = first.rfind('/');
    return slash == std::string::npos ? first : first.substr(slash + 1);
}

namespace {

bool namesATerminal(const std::string& file) {
    return file == "/dev/tty" || file == "/dev/console" || file == "/dev/ptmx" || file.starts_with("/dev/pts/") ||
           file.starts_with("/dev/tty");
}

}  // namespace

std::vector<TerminalDescriptor> terminalDescriptorsOf(pid_t pid) {
    std::vector<TerminalDescriptor> terminals;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(procPath(pid, "fd"), error)) {
        std::error_code unreadable;
        const std::string file = std::filesystem::read_symlink(entry.path(), unreadable).string();
        // A descriptor may be closed between the listing and the reading of its link; it is then
        // skipped.
        if (unreadable || !namesATerminal(file)) continue;
        terminals.push_back({std::stoi(entry.path().filename().string()), file});
    }
    return terminals;
}

bool mayListDescriptors(pid_t pid) {
    if (tracingDeclaredOff()) return false;
    std::error_code error;
    std::filesystem::directory_iterator listing(procPath(pid, "fd"), error);
    return !error;
}

bool signalPending(pid_t pid, int signal) {
    // /proc/PID/status has the process's pending signals (ShdPnd) and the
    // main thread's (SigPnd) as hexadecimal masks, bit n-1 for signal n; no
    // right to trace is needed to read them.
    std::ifstream file(procPath(pid, "status"));
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with("ShdPnd:") && !line.starts_with("SigPnd:")) continue;
        // Both labels are seven characters long, and strtoull skips the blank after them. For
        // signal 15 a mask of 4000 shifted right by 14 leaves 1, so it is pending.
        const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
        if ((mask >> (signal - 1)) & 1u) return true;
    }
    return false;
}

int openPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

bool signalThroughPidfd(int pidfd, int signal) {
    // An ended process that is not yet reaped still accepts signals without an error, so the send
    // alone would report success.
    if (pidfdEnded(pidfd)) return false;
    return syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

bool pidfdEnded(int pidfd) {
    pollfd ended{pidfd, POLLIN, 0};
    // A pidfd becomes readable when its process ends, and the zero timeout makes this a question
    // and not a wait.
    return poll(&ended, 1, 0) > 0;
}

}  // namespace tests::terminal
