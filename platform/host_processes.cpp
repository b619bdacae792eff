// Starting a child program on the host, DOS style. The program is named by a
// DOS path and opened through the host disk like any other file; it is started
// from that descriptor with posix_spawn of /proc/self/fd/N (never through a
// shell, and no path looked up a second time) with argv[0] its host file name
// and argv[1] the command tail, the environment block as its environment and
// the working directory inherited. The parent ignores interrupt and quit while it waits, so the
// break key never stops a command; the child starts with default dispositions.

#include "platform/host_disk.h"
#include "platform/host_errors.h"
#include "platform/host_services.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace platform {
namespace {

// Interrupt and quit ignored for as long as the object lives.
class IgnoredBreakSignals {
public:
    IgnoredBreakSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
    }
    ~IgnoredBreakSignals() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }
    IgnoredBreakSignals(const IgnoredBreakSignals&) = delete;
    IgnoredBreakSignals& operator=(const IgnoredBreakSignals&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
};

// The spawn attributes: the signals the platform handles or ignores set back
// to their defaults, and no signal blocked, as a fresh program expects.
class ChildAttributes {
public:
    ChildAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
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

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
}

class HostProcesses : public Processes {
public:
    explicit HostProcesses(HostDisk& disk) : disk_(disk) {}

    ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                    const EnvironmentBlock& environment) override {
        ProgramFile program = disk_.openProgram(dosProgramPath);
        if (program.error != DosError::none) return {program.error, 0};

        std::string startPath = "/proc/self/fd/" + std::to_string(program.descriptor.get());
        std::string tail(commandTail);
        std::vector<char*> arguments{program.hostName.data(), tail.data(), nullptr};
        std::vector<std::string> entries = environment.entries;
        std::vector<char*> environmentPointers;
        for (std::string& entry : entries) environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);

        ChildAttributes attributes;
        IgnoredBreakSignals ignored;
        pid_t child = 0;
        int refusal = posix_spawn(&child, startPath.c_str(), nullptr, attributes.get(), arguments.data(),
                                  environmentPointers.data());
        if (refusal != 0) return {dosErrorFromSpawnErrno(refusal), 0};
        int childStatus = 0;
        while (waitpid(child, &childStatus, 0) < 0) {
            if (errno != EINTR) return {DosError::none, 0};
        }
        return {DosError::none, exitCodeOf(childStatus)};
    }

private:
    HostDisk& disk_;
};

// The process service with a host disk of its own.
class OwningHostProcesses : public Processes {
public:
    explicit OwningHostProcesses(const DriveMap& drives) : disk_(makeHostDrives(drives)), processes_(*disk_) {}

    ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                    const EnvironmentBlock& environment) override {
        return processes_.run(dosProgramPath, commandTail, environment);
    }

private:
    std::unique_ptr<HostDisk> disk_;
    HostProcesses processes_;
};

}  // namespace

std::unique_ptr<Processes> makeHostProcesses(HostDisk& disk) { return std::make_unique<HostProcesses>(disk); }

std::unique_ptr<Processes> makeHostProcesses(const DriveMap& drives) {
    return std::make_unique<OwningHostProcesses>(drives);
}

}  // namespace platform
