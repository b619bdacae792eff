#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace raken::tests {

namespace {

std::string readAll(int fd) {
    std::string bytes;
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

}  // namespace

std::string binFolder() { return RAKEN_BIN_DIR; }

ProgramResult runProgram(const ProgramRun& run) {
    // Files rather than pipes, so the child never blocks on a full pipe.
    TempFolder streams;
    streams.write("in", run.input);
    int in = open(streams.at("in").c_str(), O_RDONLY | O_CLOEXEC);
    int out = open(streams.at("out").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    int err = open(streams.at("err").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || err < 0) throw std::runtime_error("cannot open the streams of a program run");

    std::vector<char*> argv{const_cast<char*>(run.program.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : run.environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid();  // no controlling terminal: the program draws on its virtual screen
        if (chdir(run.workingFolder.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(run.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ProgramResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = readAll(out);
    result.errors = readAll(err);
    close(in);
    close(out);
    close(err);
    return result;
}

}  // namespace raken::tests
