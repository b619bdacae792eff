#pragma once
// What a program says about itself when asked on its command line instead of
// being run: its help text (--help) and its name with the project's version
// (--version). Asked only by exactly one such argument, answered on standard
// output before the program touches the terminal, a drive or the environment.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace raken::about {

struct ProgramAbout {
    std::string_view name = {};        // as --version prints it, e.g. "raken10"
    std::string_view usage = {};       // the help from its "Usage:" line to the end of what the program does
    bool driveEnvironment = false;     // the help names RAKEN_DRIVE_<L>, RAKEN_DOS_VERSION and COMSPEC
    std::string_view manualPage = {};  // the program's own page in section 1, if it has one
    bool dosHelpSwitch = false;        // "/?" asks for the help as well, as DOS programs take it
};

enum class InfoRequest : std::uint8_t { none, help, version };

// What the command line asks for: help or the version only when it holds one
// argument that is exactly such a word; any other command line is a run.
InfoRequest infoRequest(const ProgramAbout& about, int argc, const char* const* argv);

// The whole --help text: the usage, the environment entries when the program
// runs on drives, and the manual pages to read.
std::string helpText(const ProgramAbout& about);

// Writes "<programName> <version>" and a line end; false when it could not be
// written in full.
bool printVersion(std::string_view programName, std::FILE* out = stdout);

// Writes helpText; false when it could not be written in full.
bool printHelp(const ProgramAbout& about, std::FILE* out = stdout);

// The process edge of the above: when the command line asks for help or the
// version, prints it and gives the exit status (0; 1 when standard output
// could not be written, the reason on standard error); nothing for a run.
std::optional<int> answerInfoRequest(const ProgramAbout& about, int argc, const char* const* argv);

}  // namespace raken::about
