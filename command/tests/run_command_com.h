#pragma once
// Runs the real COMMAND.COM of this build as a child process, with its own
// environment and working directory, and gathers what it wrote and its exit
// status. Drives are temporary folders mapped through RAKEN_DRIVE_<L>.

#include "tests/support/temp_folder.h"

#include <string>
#include <vector>

namespace command::tests {

struct ChildRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

struct ChildSetup {
    std::vector<std::string> arguments;    // after the program name
    std::vector<std::string> environment;  // "NAME=value"; TZ=UTC is added
    std::string workingDirectory;
};

ChildRun runCommandCom(const ChildSetup& setup);

// A disc folder (drive E) and a work folder (drive C, the working directory)
// below one temporary folder; the child's output is caught beside them.
struct Drives {
    raken::tests::TempFolder top;
    std::string c() const { return top.at("c"); }
    std::string e() const { return top.at("e"); }
    Drives();
    std::vector<std::string> environment() const;
    // "/C " + commandLine as one argument, run in drive C's root.
    ChildRun run(const std::string& commandLine) const;
};

// Sets a host file's or folder's modification time (seconds since 1970, UTC).
void setModified(const std::string& hostPath, long long seconds);

// The lines of DOS text without their CR LF; fails the test on a bare LF or CR.
std::vector<std::string> dosLines(const std::string& text);

}  // namespace command::tests
