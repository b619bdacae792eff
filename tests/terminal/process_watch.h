#pragma once
// What a test can see of a program it started, without stopping it or
// racing it: the system call the program is blocked in, read from
// /proc/PID/syscall, and its children. The system call needs the right to
// trace the program; the test is the program's ancestor and runs as the same
// user, which is enough on a usual system, but a hardened one (Yama's
// ptrace_scope 2 or 3) refuses it. Every hold that checks a system call has a
// check beside it that needs no such right (a FIFO's ends, a child's
// existence); RAKEN_TEST_WITHOUT_TRACING=1 in the test's environment makes
// the tests take those checks alone, as a refusing system would.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tests::terminal {

enum class CallState {
    blocked,  // waiting inside the system call of number
    running,  // on a processor, or between two calls
    refused,  // the system does not let the test see it
    gone,     // no such process
};

struct SystemCall {
    CallState state = CallState::gone;
    long number = -1;         // valid when blocked
    long firstArgument = -1;  // valid when blocked: the descriptor of a read or a write
};

// The state of the process's main thread as /proc/PID/syscall has it.
SystemCall systemCallOf(pid_t pid);

// Whether the system lets the test see what the process waits in.
bool maySeeSystemCalls(pid_t pid);

// Kinds of blocking calls, by their numbers on this machine.
bool isOpening(long number);        // openat, openat2
bool isReading(long number);        // read, readv, pread64
bool isWriting(long number);        // write, writev
bool isWaitingForInput(long number);  // poll, ppoll, select, pselect6
bool isWaitingForChild(long number);  // wait4, waitid

// Blocked in a call of the kind; false while it runs, when refused or gone.
bool blockedIn(pid_t pid, bool (*kind)(long number));
// Blocked in a write to the file at the path (a FIFO it fills), not to
// another one (the terminal); false while it runs, when refused or gone.
bool blockedWritingTo(pid_t pid, const std::string& path);

// The process's children (its main thread's), oldest first.
std::vector<pid_t> childrenOf(pid_t pid);

// The file name part of the process's argv[0]; empty when it is gone.
std::string programNameOf(pid_t pid);

// A descriptor the process holds open on a terminal, and the file it opened
// ("/dev/tty" for the controlling terminal opened by that name).
struct TerminalDescriptor {
    int descriptor = -1;
    std::string file;
};
// The process's descriptors open on a terminal (/dev/tty, a pseudo-terminal,
// a console, a ptmx), read from /proc/PID/fd, which needs the same right as
// a system call does; none when refused (see mayListDescriptors) or gone.
std::vector<TerminalDescriptor> terminalDescriptorsOf(pid_t pid);
// Whether the system lets the test list the process's descriptors.
bool mayListDescriptors(pid_t pid);

// Whether the signal was sent to the process and not yet taken by it (a
// handler run, an action taken): false once it is, or once the process is gone.
bool signalPending(pid_t pid, int signal);

// A process known by a pidfd stays that process: a signal through it never
// reaches another one that got its number after it ended. Take the pidfd
// while the process cannot have been reaped yet (it is the caller's child,
// or its parent waits for it).
// The pidfd of the process (close-on-exec), or -1.
int openPidfd(pid_t pid);
// Sends the signal; false when the process has ended (nothing is sent then).
bool signalThroughPidfd(int pidfd, int signal);
// Whether the process has ended, reaped or not.
bool pidfdEnded(int pidfd);

}  // namespace tests::terminal
