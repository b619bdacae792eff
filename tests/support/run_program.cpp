/*
 * Runs a program as a child process with its streams in temporary files, and returns its output,
 * exit status and peak memory. Both runProgram forms go through runWithin, which forks, waits with
 * or without a deadline, reaps the child and only then reads the files back. A child that overruns
 * the deadline is killed with its process group and still reaped the same way.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
// glibc 2.36 declares pidfd_open without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace raken::tests {

namespace {

std::string readAll(int fd) {
    std::string bytes;
    // The child wrote through a duplicate of this descriptor, which shares its offset, so reading
    // has to start again from the front.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Waits for the child to end or the deadline to pass, whichever comes first;
// false when the deadline passed.
bool waitUntilEnded(pid_t child, std::chrono::milliseconds deadline) {
    int descriptor = pidfd_open(child, 0);
    if (descriptor < 0) throw std::runtime_error("pidfd_open failed");
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool ended = false;
    for (;;) {
        // Worked out again after an interrupted poll, so signals do not stretch the deadline;
        // clamped at 0 below, since a negative timeout would make poll wait forever.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd watch{descriptor, POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        ended = ready > 0;
        break;
    }
    close(descriptor);
    return ended;
}

ProgramResult runWithin(const ProgramRun& run, std::optional<std::chrono::milliseconds> deadline) {
    // Files rather than pipes, so the child never blocks on a full pipe.
    TempFolder streams;
    streams.write("in", run.input);
    int in = open(streams.at("in").c_str(), O_RDONLY | O_CLOEXEC);
    int out = open(streams.at("out").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    int err = open(streams.at("err").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || err < 0) throw std::runtime_error("cannot open the streams of a program run");

    std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
    for (const std::string& argument : run.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : run.environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid();  // no controlling terminal: the program draws on its virtual screen
        if (run.user >= 0) {
            const auto id = static_cast<uid_t>(run.user);
            // Groups and gid go first, because after setuid the process may no longer have the
            // right to change them.
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(125);
        }
        if (chdir(run.workingFolder.c_str()) != 0) _exit(126);
        // The duplicates do not inherit O_CLOEXEC, so they survive execve while the originals
        // close.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(run.program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    ProgramResult result;
    if (deadline && !waitUntilEnded(child, *deadline)) {
        result.timedOut = true;
        kill(-child, SIGKILL);  // the child leads its own session: its children go too
        // Covers a child that has not reached setsid yet and so has no group of its own.
        kill(child, SIGKILL);
    }
    int status = 0;
    struct rusage usage {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A death by signal is reported as 128 plus its number: SIGKILL, 9, gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peakKilobytes = usage.ru_maxrss;
    result.output = readAll(out);
    result.errors = readAll(err);
    close(in);
    close(out);
    close(err);
    return result;
}

}  // namespace

std::string binFolder() { return RAKEN_BIN_DIR; }

ProgramResult runProgram(const ProgramRun& run) { return runWithin(run, std::nullopt); }

ProgramResult runProgram(const ProgramRun& run, std::chrono::milliseconds deadline) { return runWithin(run, deadline); }

}  // namespace raken::tests
