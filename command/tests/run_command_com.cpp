/*
 * Starts COMMAND.COM by fork and execve with its output sent to two files, waits for it to end,
 * then reads the files back into a ChildRun. Drives supplies the mapped folders and the
 * environment for such a run, and dosLines splits the captured text for the tests. Arguments and
 * environment are fully built before the fork, so the child has only system calls left to make.
 */
#include "command/tests/run_command_com.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace command::tests {

namespace {

// Binary mode keeps each CR LF as written. A file that cannot be opened reads as empty text.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The pointers refer to the strings' own storage, so the vector must stay alive and unchanged
// until execve has used them. The closing null marks the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildRun runCommandCom(const ChildSetup& setup) {
    // With files instead of pipes the child can write any amount without waiting for a reader.
    raken::tests::TempFolder capture;
    std::string outPath = capture.at("stdout");
    std::string errPath = capture.at("stderr");

    std::vector<std::string> argv{RAKEN_COMMAND_COM};
    argv.insert(argv.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> envp = setup.environment;
    // A fixed time zone makes listed file times independent of the host. Beyond this and the
    // sanitizer options below, the child inherits none of the test's environment.
    envp.emplace_back("TZ=UTC");
    for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(passed)) envp.push_back(std::string(passed) + "=" + value);
    }
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);

    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (child == 0) {
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            chdir(setup.workingDirectory.c_str()) != 0) {
            // _exit skips the exit handlers and buffered output copied from the test process.
            // Status 127 marks a child that never became COMMAND.COM.
            _exit(127);
        }
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
        _exit(127);
    }
    int waitStatus = 0;
    // A signal can interrupt the wait; only other errors end it.
    while (waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "waitpid failed";
            return {};
        }
    }
    ChildRun run;
    // A child killed by a signal gives -1, which no expected exit status can equal.
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    run.out = readWhole(outPath);
    run.err = readWhole(errPath);
    return run;
}

Drives::Drives() {
    top.makeFolder("c");
    top.makeFolder("e");
}

std::vector<std::string> Drives::environment() const { return {"RAKEN_DRIVE_C=" + c(), "RAKEN_DRIVE_E=" + e()}; }

ChildRun Drives::run(const std::string& commandLine) const {
    return runCommandCom({.arguments = {"/C " + commandLine}, .environment = environment(), .workingDirectory = c()});
}

void setModified(const std::string& hostPath, long long seconds) {
    timespec times[2] = {{.tv_sec = static_cast<time_t>(seconds), .tv_nsec = 0},
                         {.tv_sec = static_cast<time_t>(seconds), .tv_nsec = 0}};
    // Access and modification time are both set, and a link is followed. The assertion leaves only
    // this function, so the caller goes on after a failure.
    ASSERT_EQ(utimensat(AT_FDCWD, hostPath.c_str(), times, 0), 0) << hostPath;
}

std::vector<std::string> dosLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // Text after the last CR LF fails the test and is left out of the result. Empty text gives
        // no lines, while a lone CR LF gives one empty line.
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF: " << text.substr(start);
            break;
        }
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in: " << line;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

}  // namespace command::tests
