// --help and --version of the built raken10, raken25, COMMAND.COM and, when
// they are part of the build, raken-preview and raken-catalog, run as a user runs them: answered
// on standard output before any start work (in an environment where every
// start would fail), without a controlling terminal and, on a terminal,
// without a byte of terminal control; any other arguments leave the run as it
// always was.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_names.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace raken::tests {
namespace {

// The tests check what the programs do with their command line, mostly by pairing a claim with a
// control. The version and help suites run each program under HostileStart, and
// TheSameStartRefusesARun shows that an ordinary run fails in that same environment, without which
// an early answer would prove nothing. OtherArguments compares a run with arguments against a run
// with none, and OnATerminal repeats the version check on a pseudo-terminal, where the raw bytes
// and cursor queries can be counted. The case lists of the version and help suites follow the
// build's flags, so a program left out of the build gets no case.
const std::string version = RAKEN_PROJECT_VERSION;

// Every start of a run fails here before it asks anything: the start folder
// lies on no drive, the DOS version is too old, and NO87 would be printed.
class HostileStart {
public:
    std::vector<std::string> environment() const {
        return {"RAKEN_DRIVE_C=" + elsewhere.path(), "RAKEN_DOS_VERSION=1.10", "NO87=printed at the start"};
    }
    // The program is given by its bare name and looked up in binFolder(). Both temporary folders
    // belong to this object, so it has to live until the run has ended.
    ProgramResult run(const std::string& program, std::vector<std::string> arguments) const {
        return runProgram({.program = binFolder() + "/" + program,
                           .workingFolder = start.path(),
                           .environment = environment(),
                           .input = "",
                           .arguments = std::move(arguments)});
    }

private:
    // Two separate folders are needed: the program starts in this one while drive C is mapped to
    // the other. Mapping C to this folder would put the start on a drive and take away that reason
    // to fail.
    TempFolder start;
    TempFolder elsewhere;
};

// Splits at each line feed and drops it, so "a\nb\n" gives two lines and no empty third one. Empty
// text gives no lines at all, and a carriage return would stay in its line and count towards its
// length.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The programs of this build that answer --version.
std::vector<const char*> programsWithVersion() {
    std::vector<const char*> programs{"raken10", "raken25", "COMMAND.COM"};
    // The build flags are read by a plain if, so both names must be defined with a value in every
    // build, also where the program is left out.
    if (RAKEN_PREVIEW_BUILT) programs.push_back("raken-preview");
    if (RAKEN_CATALOG_BUILT) programs.push_back("raken-catalog");
    return programs;
}

class VersionOption : public ::testing::TestWithParam<const char*> {};

TEST_P(VersionOption, PrintsOneLineBeforeAnyStartWork) {
    const std::string program = GetParam();
    HostileStart start;
    ProgramResult result = start.run(program, {"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    // The whole output is compared, not searched, so one more line, such as the NO87 text of the
    // environment, fails the test.
    EXPECT_EQ(result.output, program + " " + version + "\n");
    EXPECT_EQ(result.errors, "");
}

TEST_P(VersionOption, TheSameStartRefusesARun) {
    // Copied into a std::string so that the comparisons below compare text; two const char* would
    // be compared by address.
    const std::string program = GetParam();
    HostileStart start;
    // Stays empty for raken10 and raken25, which start a run without arguments. The others are
    // given a complete command, so that the start is what refuses them and not a missing argument.
    std::vector<std::string> arguments;
    if (program == "COMMAND.COM") arguments = {"/C", "DIR"};
    if (program == "raken-preview" || program == "raken-catalog") arguments = {"E", "GAMES"};
    ProgramResult result = start.run(program, arguments);
    EXPECT_NE(result.exitStatus, 0) << "a start that does not fail proves nothing";
    // The message has to name the drive variable: a non-zero status alone could come from some
    // other failure.
    EXPECT_NE(result.errors.find("RAKEN_DRIVE_C"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionOption, ::testing::ValuesIn(programsWithVersion()),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, which the dot of COMMAND.COM and the hyphen of raken-preview
                             // break, so names go through caseName.
                             return caseName(info.param, info.index);
                         });

struct HelpCase {
    const char* program;
    const char* argument;
    std::vector<const char*> mentions;  // what the help must name
};

// GoogleTest finds this by the namespace of its argument, so it must stay beside HelpCase; without
// it a failing case would be shown as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.program << ' ' << c.argument; }

class HelpOption : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpOption, PrintsTheUsageBeforeAnyStartWork) {
    const HelpCase& c = GetParam();
    HostileStart start;
    ProgramResult result = start.run(c.program, {c.argument});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "");
    const std::vector<std::string> lines = linesOf(result.output);
    // Ends the test here when nothing was printed, since lines[0] below would then read past the
    // end.
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the usage text; a match further along gives npos and fails.
    EXPECT_EQ(lines[0].rfind(std::string("Usage: ") + c.program, 0), 0u) << result.output;
    for (const char* mention : c.mentions) EXPECT_NE(result.output.find(mention), std::string::npos) << mention;
    // A line of 79 bytes passes and one of 80 fails, which leaves the last column of an 80-column
    // screen free.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_TRUE(result.output.ends_with("man 7 raken\n")) << result.output;
}

std::vector<HelpCase> helpCases() {
    // One list serves both spellings of the interpreter's help, so the two cases cannot come to
    // expect different texts.
    const std::vector<const char*> interpreter{"/C command line", "DIR [d:][path]", "DEL name",
                                               "ERASE",           ">name",          ">>name"};
    std::vector<HelpCase> cases{
        {"raken10", "--help", {"RAKEN_DRIVE_<L>", "RAKEN_DOS_VERSION", "COMSPEC", "man raken10", ".CAT"}},
        {"raken25", "--help", {"RAKEN_DRIVE_<L>", "RAKEN_DOS_VERSION", "COMSPEC", "man raken25", "\\raken\\"}},
        {"COMMAND.COM", "--help", interpreter},
        {"COMMAND.COM", "/?", interpreter}};
    if (RAKEN_PREVIEW_BUILT) {
        cases.push_back({"raken-preview",
                         "--help",
                         {"RAKEN_DRIVE_<L>", "RAKEN_DOS_VERSION", "COMSPEC", "man raken-preview", "--zip",
                          "--format=", "--write-ordered="}});
    }
    if (RAKEN_CATALOG_BUILT) {
        cases.push_back({"raken-catalog",
                         "--help",
                         {"RAKEN_DRIVE_<L>", "RAKEN_DOS_VERSION", "COMSPEC", "man raken-catalog", "--zip", "--from=",
                          "--merge=", "--list=", "--write=", "--format="}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, HelpOption, ::testing::ValuesIn(helpCases()),
                         [](const ::testing::TestParamInfo<HelpCase>& info) {
                             return caseName(std::string(info.param.program) + " " + info.param.argument, info.index);
                         });

// Two empty outputs would be equal too; that the text is there and complete is checked by the
// interpreter's two cases in helpCases(). The parameterised suite is registered as
// Programs/HelpOption, so this plain test can share its name.
TEST(HelpOption, SlashQuestionAndHelpAreTheSameForTheInterpreter) {
    HostileStart start;
    EXPECT_EQ(start.run("COMMAND.COM", {"/?"}).output, start.run("COMMAND.COM", {"--help"}).output);
}

struct RunCase {
    const char* program;
    std::vector<std::string> arguments;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.program;
    for (const std::string& argument : c.arguments) *out << ' ' << argument;
}

// With a disc and no answers, each program starts its run as without
// arguments: the first question, then the end of the input.
class OtherArguments : public ::testing::TestWithParam<RunCase> {};

TEST_P(OtherArguments, LeaveTheRunAsItIs) {
    const RunCase& c = GetParam();
    TempFolder disc;
    TempFolder work;
    disc.makeFolder("GAMES");
    // Both runs get the same disc, work folder and empty input, so the arguments are the only
    // difference between them and the outputs can be compared byte for byte.
    auto run = [&](std::vector<std::string> arguments) {
        return runProgram({.program = binFolder() + "/" + c.program,
                           .workingFolder = work.path(),
                           .environment = {"RAKEN_DRIVE_E=" + disc.path()},
                           .input = "",
                           .arguments = std::move(arguments)});
    };
    ProgramResult result = run(c.arguments);
    ProgramResult plain = run({});
    // Equality with the plain run would also hold if both failed early in the same way, so the
    // status, the question and the error text are checked on their own as well.
    EXPECT_EQ(result.exitStatus, 62) << "the status of Input past end of file";
    EXPECT_EQ(result.output, plain.output);
    EXPECT_EQ(result.errors, plain.errors);
    EXPECT_NE(result.output.find("Enter the drive letter of your CD ROM (no colon): ?"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Input past end of file"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Usage:"), std::string::npos);
}

// Each case misses the option by one condition: it is not the only argument ("--help x"), is not
// spelled exactly ("--HELP", "--version="), or belongs to another program ("/?" is answered by
// COMMAND.COM alone).
INSTANTIATE_TEST_SUITE_P(CommandLines, OtherArguments,
                         ::testing::Values(RunCase{"raken10", {"--help", "x"}}, RunCase{"raken10", {"x", "--version"}},
                                           RunCase{"raken10", {"--HELP"}}, RunCase{"raken10", {"-h"}},
                                           RunCase{"raken10", {"/?"}}, RunCase{"raken10", {"--version="}},
                                           RunCase{"raken25", {"--version", "--help"}}, RunCase{"raken25", {"-V"}},
                                           RunCase{"raken25", {"/?"}}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             std::string name = info.param.program;
                             for (const std::string& argument : info.param.arguments) name += " " + argument;
                             return caseName(name, info.index);
                         });

// With a second argument --help is no longer the option: the usage goes to the error stream with
// status 1, where --help alone answers on standard output with status 0.
TEST(OtherArguments, TheInterpreterStillWantsItsSwitch) {
    TempFolder work;
    ProgramResult result = runProgram({.program = binFolder() + "/COMMAND.COM",
                                       .workingFolder = work.path(),
                                       .environment = {},
                                       .input = "",
                                       .arguments = {"--help", "DIR"}});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "Usage: COMMAND.COM /C command line\n");
}

using ::tests::terminal::PtyOptions;
using ::tests::terminal::PtyRun;

class OnATerminal : public ::testing::TestWithParam<const char*> {
protected:
    // A member of the fixture, so each test has a fresh folder that outlasts the PtyRun made in
    // the test body.
    TempFolder work;

    PtyOptions options(std::vector<std::string> arguments) const {
        PtyOptions result;
        // The first entry is the program itself; the options under test are appended after it.
        result.arguments = {binFolder() + "/" + GetParam()};
        result.arguments.insert(result.arguments.end(), arguments.begin(), arguments.end());
        result.environment = {"TERM=xterm"};
        result.workingDirectory = work.path();
        return result;
    }
};

// The terminal turns the line end into CR LF; nothing else reaches it: no
// cursor query, no clearing, no mode set or put back.
TEST_P(OnATerminal, TheVersionIsTheOnlyOutput) {
    PtyRun run(options({"--version"}));
    // The status and the complete output can be judged only once the program has ended, so the
    // test stops here if it does not.
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus().code, 0);
    EXPECT_EQ(run.output(), std::string(GetParam()) + " " + version + "\r\n");
    EXPECT_EQ(run.cursorQueries(), 0);
}

// The check that the version run above proves something: the same program
// without arguments queries the cursor at once.
TEST_P(OnATerminal, ARunTakesTheTerminalOver) {
    PtyRun run(options({}));
    // The wait is over at the first cursor query. The questions are never answered and no exit is
    // awaited, so the program may still be running when run goes out of scope.
    EXPECT_TRUE(run.waitFor([](PtyRun& r) { return r.cursorQueries() > 0; })) << run.output();
}

INSTANTIATE_TEST_SUITE_P(Programs, OnATerminal, ::testing::Values("raken10", "raken25"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return caseName(info.param, info.index);
                         });

}  // namespace
}  // namespace raken::tests
