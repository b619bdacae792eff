// Starting a child program on the host, DOS style. The program is named by a
// DOS path and opened through the host disk like any other file; it is started
// from that descriptor with posix_spawn of /proc/self/fd/N (never through a
// shell, and no path looked up a second time) with argv[0] its host file name
// and argv[1] the command tail, the environment block as its environment and
// the working directory inherited. A script (a file that begins with "#!") is
// an executable host file like any other: the system starts its interpreter,
// a host program as an executable's loader is, which need not lie on a drive,
// and hands it the script as /proc/self/fd/N. So that the interpreter can open
// it there, that child alone keeps the descriptor across the exec (the
// parent's stays close-on-exec, so no later child gets it); the script is
// still the file the sealed drive opened, whatever links change meanwhile,
// and the interpreter's $0 is that /proc name, not the host file name. When
// the exec fails the system says why (posix_spawn returns its errno): a
// missing interpreter is a missing file, as a missing program is. Every child
// is handed the drives the run opened (platform/disk/handed_drives.h) the same
// way: their descriptors kept across the exec for it alone, each named in its
// environment, so that the child's drives are the run's whatever links
// changed since the start. A capturing start gives the child two
// pipes as standard output and standard error and reads both while it runs.
// While the parent waits, the break key never stops a command (interrupt and
// quit are ignored), job control stops and continues parent and child alike
// as the system does by default (the terminal is the user's meanwhile), and an
// ending signal the parent gets is passed on to the child, so that a child
// that blocks cannot keep the run from ending. The child starts with default
// dispositions and no signal blocked.

#include "platform/process/host_processes.h"

#include "platform/disk/handed_drives.h"
#include "platform/host/host_calls.h"
#include "platform/host/host_errors.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// For as long as the object lives: interrupt and quit ignored, stop and
// continue with their default actions (the parent's job-control notes would
// only redraw over what the child left on the terminal).
class DispositionsWhileChildRuns {
public:
    DispositionsWhileChildRuns() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        for (std::size_t at = 0; at < std::size(signals_); ++at) {
            hostCalls().sigaction(signals_[at], at < 2 ? &ignore : &byDefault, &previous_[at]);
        }
    }
    ~DispositionsWhileChildRuns() {
        for (std::size_t at = 0; at < std::size(signals_); ++at)
            hostCalls().sigaction(signals_[at], &previous_[at], nullptr);
    }
    DispositionsWhileChildRuns(const DispositionsWhileChildRuns&) = delete;
    DispositionsWhileChildRuns& operator=(const DispositionsWhileChildRuns&) = delete;

private:
    static constexpr int signals_[] = {SIGINT, SIGQUIT, SIGTSTP, SIGCONT};
    struct sigaction previous_[std::size(signals_)]{};
};

// The spawn attributes: the signals the platform handles or ignores set back
// to their defaults, and no signal blocked, as a fresh program expects.
class ChildAttributes {
public:
    ChildAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE, SIGXFSZ, SIGTSTP, SIGCONT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~ChildAttributes() { posix_spawnattr_destroy(&attributes_); }
    ChildAttributes(const ChildAttributes&) = delete;
    ChildAttributes& operator=(const ChildAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

// Whether the program file begins with "#!". Read through the descriptor's
// /proc name, the same file; a file that may be run but not read is no script
// an interpreter could read.
bool isScript(const HostDescriptor& program) {
    const std::string name = "/proc/self/fd/" + std::to_string(program.get());
    const HostDescriptor readable(hostCalls().open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0));
    if (!readable.valid()) return false;
    char start[2] = {};
    return hostCalls().pread(readable.get(), start, sizeof start, 0) == 2 && start[0] == '#' && start[1] == '!';
}

// The child's environment: the block without any entry that hands a drive
// (one from the run's own environment names nothing the child inherits),
// then the entries of the drives the run hands it.
std::vector<std::string> environmentWithDrives(const EnvironmentBlock& environment,
                                               const std::vector<ChildDrive>& drives) {
    std::vector<std::string> entries;
    entries.reserve(environment.entries.size() + drives.size());
    for (const std::string& entry : environment.entries) {
        if (!isHandedDriveEntry(entry)) entries.push_back(entry);
    }
    for (const ChildDrive& drive : drives) entries.push_back(drive.environmentEntry);
    return entries;
}

ChildResult resultOf(int status) {
    if (WIFEXITED(status)) return {DosError::none, WEXITSTATUS(status)};
    if (WIFSIGNALED(status)) return {DosError::none, 128 + WTERMSIG(status), WTERMSIG(status)};
    return {};
}

// An ending signal of the parent's, sent on to the child once: it
// interrupts the parent's wait, and a child that blocks must end too.
class EndingPassedOn {
public:
    EndingPassedOn(Signals& signals, pid_t child) : signals_(signals), child_(child) {}
    void check() {
        const int ending = signals_.pending();
        if (ending == 0 || passedOn_) return;
        hostCalls().kill(child_, ending);
        passedOn_ = true;
    }

private:
    Signals& signals_;
    pid_t child_;
    bool passedOn_ = false;
};

// How the child ended, once it has; a wait that fails for another reason
// than an interruption counts as a child that ran. An ending noted before the
// wait (or before the start) is passed on as well.
ChildResult waitForChild(pid_t child, EndingPassedOn& ending) {
    int childStatus = 0;
    for (;;) {
        ending.check();
        if (hostCalls().waitpid(child, &childStatus, 0) == child) return resultOf(childStatus);
        if (errno != EINTR) return {};
    }
}

// Both ends of a pipe, closed with the object unless closed before.
struct PipeEnds {
    int readEnd = -1;
    int writeEnd = -1;
    PipeEnds() = default;
    PipeEnds(const PipeEnds&) = delete;
    PipeEnds& operator=(const PipeEnds&) = delete;
    ~PipeEnds() {
        closeRead();
        closeWrite();
    }
    bool open() {
        int ends[2];
        if (hostCalls().pipe2(ends, O_CLOEXEC) != 0) return false;
        readEnd = ends[0];
        writeEnd = ends[1];
        return true;
    }
    void closeRead() {
        if (readEnd >= 0) hostCalls().close(readEnd);
        readEnd = -1;
    }
    void closeWrite() {
        if (writeEnd >= 0) hostCalls().close(writeEnd);
        writeEnd = -1;
    }
};

// Reads both pipes until each is at its end, whichever the child fills first,
// so that neither pipe can fill up and stop the child. A pipe that cannot be
// read is closed, so that the child's writes to it fail rather than wait for
// a reader that is gone, and the child can end.
void drainPipes(PipeEnds& output, PipeEnds& errors, CapturedChild& captured, EndingPassedOn& ending) {
    pollfd watched[2] = {{output.readEnd, POLLIN, 0}, {errors.readEnd, POLLIN, 0}};
    PipeEnds* pipes[2] = {&output, &errors};
    std::string* into[2] = {&captured.output, &captured.errors};
    int open = 2;
    char block[4096];
    while (open > 0) {
        ending.check();
        if (hostCalls().poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            output.closeRead();
            errors.closeRead();
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0) continue;
            ssize_t got = hostCalls().read(watched[i].fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                into[i]->append(block, static_cast<std::size_t>(got));
                continue;
            }
            pipes[i]->closeRead();
            watched[i].fd = -1;
            --open;
        }
    }
}

class HostProcesses : public Processes {
public:
    HostProcesses(HostDisk& disk, Signals& signals) : disk_(disk), signals_(signals) {}

    ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                    const EnvironmentBlock& environment) override {
        return start(dosProgramPath, commandTail, environment, nullptr).result;
    }

    CapturedChild runCapturing(std::string_view dosProgramPath, std::string_view commandTail,
                               const EnvironmentBlock& environment) override {
        PipeEnds output;
        PipeEnds errors;
        if (!output.open() || !errors.open()) {
            CapturedChild refused;
            refused.result = {dosErrorFromSpawnErrno(errno), 0};
            return refused;
        }
        Capture capture{output, errors};
        return start(dosProgramPath, commandTail, environment, &capture);
    }

private:
    struct Capture {
        PipeEnds& output;
        PipeEnds& errors;
    };

    // Starts the program and waits for it; with a capture, its standard output
    // and standard error are the write ends of the two pipes, read meanwhile.
    CapturedChild start(std::string_view dosProgramPath, std::string_view commandTail,
                        const EnvironmentBlock& environment, Capture* capture) {
        CapturedChild captured;
        ProgramFile program = disk_.openProgram(dosProgramPath);
        if (program.error != DosError::none) {
            captured.result = {program.error, 0};
            return captured;
        }

        std::string startPath = "/proc/self/fd/" + std::to_string(program.descriptor.get());
        std::string tail(commandTail);
        std::vector<char*> arguments{program.hostName.data(), tail.data(), nullptr};
        std::vector<ChildDrive> drives = disk_.drivesForChild();
        std::vector<std::string> entries = environmentWithDrives(environment, drives);
        std::vector<char*> environmentPointers;
        for (std::string& entry : entries) environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);

        // The child gets the write ends as descriptors 1 and 2; dup2 clears
        // close-on-exec on those two only. A script's interpreter opens the
        // script as /proc/self/fd/N: a dup2 of N onto itself clears its
        // close-on-exec in the child alone (glibc 2.29 and later).
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (capture != nullptr) {
            posix_spawn_file_actions_adddup2(&actions, capture->output.writeEnd, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, capture->errors.writeEnd, STDERR_FILENO);
        }
        if (isScript(program.descriptor)) {
            posix_spawn_file_actions_adddup2(&actions, program.descriptor.get(), program.descriptor.get());
        }
        // The drives' descriptors are kept open for this child alone, the same way.
        for (const ChildDrive& drive : drives) {
            posix_spawn_file_actions_adddup2(&actions, drive.descriptor, drive.descriptor);
        }
        ChildAttributes attributes;
        DispositionsWhileChildRuns dispositions;
        pid_t child = 0;
        int refusal = hostCalls().spawn(&child, startPath.c_str(), &actions, attributes.get(), arguments.data(),
                                        environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        if (refusal != 0) {
            captured.result = {dosErrorFromSpawnErrno(refusal), 0};
            return captured;
        }
        EndingPassedOn ending(signals_, child);
        if (capture != nullptr) {
            capture->output.closeWrite();
            capture->errors.closeWrite();
            drainPipes(capture->output, capture->errors, captured, ending);
        }
        captured.result = waitForChild(child, ending);
        return captured;
    }

    HostDisk& disk_;
    Signals& signals_;
};

// The process service with a host disk of its own.
class OwningHostProcesses : public Processes {
public:
    OwningHostProcesses(const DriveMap& drives, Signals& signals)
        : disk_(makeHostDrives(drives)), processes_(*disk_, signals) {}

    ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                    const EnvironmentBlock& environment) override {
        return processes_.run(dosProgramPath, commandTail, environment);
    }
    CapturedChild runCapturing(std::string_view dosProgramPath, std::string_view commandTail,
                               const EnvironmentBlock& environment) override {
        return processes_.runCapturing(dosProgramPath, commandTail, environment);
    }

private:
    std::unique_ptr<HostDisk> disk_;
    HostProcesses processes_;
};

}  // namespace

std::unique_ptr<Processes> makeHostProcesses(HostDisk& disk, Signals& signals) {
    return std::make_unique<HostProcesses>(disk, signals);
}

std::unique_ptr<Processes> makeHostProcesses(const DriveMap& drives, Signals& signals) {
    return std::make_unique<OwningHostProcesses>(drives, signals);
}

}  // namespace platform
