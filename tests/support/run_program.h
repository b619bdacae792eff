#pragma once
// Runs a built program as a user would from a shell with its input and output
// redirected: a new session without a controlling terminal, a working folder,
// an environment of its own, standard input from bytes, standard output and
// standard error captured.

#include <chrono>
#include <string>
#include <vector>

namespace raken::tests {

struct ProgramRun {
    std::string program;  // host path of the executable
    std::string workingFolder;
    std::vector<std::string> environment;     // "NAME=value"
    std::string input;                        // standard input, all of it
    std::vector<std::string> arguments = {};  // argv after the program's path
    // The user (and group) id to run as, for a test run by root that needs an
    // ordinary user's refusals; -1 runs it as the test runs.
    int user = -1;
};

struct ProgramResult {
    int exitStatus = -1;  // the exit code; 128 + n when ended by signal n
    std::string output;
    std::string errors;
    bool timedOut = false;  // killed at the deadline (runProgram with a deadline)
    // The program's largest resident set in KiB (wait4), its own children
    // not counted; what the test process held at the fork counts too.
    long peakKilobytes = 0;
};

ProgramResult runProgram(const ProgramRun& run);

// The same, but a program that has not ended by the deadline is killed with
// everything it started (its whole session), and timedOut says so.
ProgramResult runProgram(const ProgramRun& run, std::chrono::milliseconds deadline);

// The folder that holds the built executables (raken10, raken25, COMMAND.COM).
std::string binFolder();

}  // namespace raken::tests
