// Starting a child program on the host, DOS style. The program is named by a
// DOS path and found like any other file; it is started with posix_spawn (never
// through a shell) with argv[0] its host file name and argv[1] the command
// tail, the environment block as its environment and the working directory
// inherited. The parent ignores interrupt and quit while it waits, so the
// break key never stops a command; the child starts with default dispositions.

#include "platform/host_errors.h"
#include "platform/host_services.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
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
    explicit HostProcesses(const DriveMap& drives) : drives_(drives) {}

    ChildResult run(std::string_view dosProgramPath, std::string_view commandTail,
                    const EnvironmentBlock& environment) override {
        HostPath found = findOnHost(drives_, dosProgramPath);
        if (found.error != DosError::none) return {found.error, 0};
        if (found.device != Device::none) return {DosError::notExecutable, 0};
        struct stat status {};
        if (stat(found.path.c_str(), &status) != 0) return {dosErrorFromErrno(errno), 0};
        if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
            return {DosError::notExecutable, 0};
        }

        std::string programName = found.path.substr(found.path.rfind('/') + 1);
        std::string tail(commandTail);
        std::vector<char*> arguments{programName.data(), tail.data(), nullptr};
        std::vector<std::string> entries = environment.entries;
        std::vector<char*> environmentPointers;
        for (std::string& entry : entries) environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);

        ChildAttributes attributes;
        IgnoredBreakSignals ignored;
        pid_t child = 0;
        int refusal = posix_spawn(&child, found.path.c_str(), nullptr, attributes.get(), arguments.data(),
                                  environmentPointers.data());
        if (refusal != 0) return {dosErrorFromSpawnErrno(refusal), 0};
        int childStatus = 0;
        while (waitpid(child, &childStatus, 0) < 0) {
            if (errno != EINTR) return {DosError::none, 0};
        }
        return {DosError::none, exitCodeOf(childStatus)};
    }

private:
    const DriveMap& drives_;
};

}  // namespace

std::unique_ptr<Processes> makeHostProcesses(const DriveMap& drives) { return std::make_unique<HostProcesses>(drives); }

}  // namespace platform
