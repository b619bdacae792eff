// Running a command line: the length limit, the command tail, which
// interpreter the environment names, the refused starts, and that the open
// files are left alone. The real COMMAND.COM runs where the host can do it.

#include "tests/support/stand_in_run.h"

#include "common/commands/run_command.h"
#include "common/files/files.h"
#include "platform/start/host_services.h"

#include <gtest/gtest.h>

namespace raken::tests {
namespace {

using platform::DosError;
using Operation = platform::testing::FaultyDisk::Operation;

TEST(RunCommand, handsTheLineOverAfterSlashC) {
    StandInRun t;
    commands::runCommand(t.run, "DIR E:\\GAMES >GAMES.DIR");
    ASSERT_EQ(t.testHost.processes.calls.size(), 1u);
    const auto& call = t.testHost.processes.calls[0];
    EXPECT_EQ(call.program, "C:\\COMMAND.COM");
    EXPECT_EQ(call.tail, "/C DIR E:\\GAMES >GAMES.DIR");
    EXPECT_EQ(call.environment, t.host.environment.entries);
    EXPECT_EQ(t.output(), "");
}

// Both sides of the limit are tried. The prefix "/C " takes three characters, so a line of 124
// makes a tail of 127, the most a DOS command tail can hold. An empty line is no special case: it
// still starts the interpreter, with the bare prefix as its tail.
TEST(RunCommand, aLineOf124CharactersRunsAnd125DoNot) {
    for (std::size_t length : {0u, 1u, 123u, 124u}) {
        StandInRun t;
        std::string line(length, 'x');
        commands::runCommand(t.run, line);
        ASSERT_EQ(t.testHost.processes.calls.size(), 1u);
        EXPECT_EQ(t.testHost.processes.calls[0].tail, "/C " + line);
    }
    for (std::size_t length : {125u, 126u, 1000u}) {
        StandInRun t;
        // The site is taken once and passed in, so that the expected report can be built from the
        // very same place; the default argument would name the line of the call instead.
        const CallSite site = CallSite::here();
        auto status = endStatusOf([&] { commands::runCommand(t.run, std::string(length, 'x'), site); });
        EXPECT_EQ(status, 5);
        EXPECT_EQ(t.output(), reportLine("Illegal function call", site));
        EXPECT_TRUE(t.testHost.processes.calls.empty()) << "nothing runs";
    }
}

struct ComspecCase {
    const char* name;
    std::vector<std::string> environment;
    std::string program;
};

class Comspec : public ::testing::TestWithParam<ComspecCase> {};

TEST_P(Comspec, namesTheInterpreter) {
    const ComspecCase& c = GetParam();
    StandInRun t;
    // A current directory other than the root tells two rules apart: a relative COMSPEC is
    // completed from it, giving C:\WORK\SHELL.COM, while a missing COMSPEC gives C:\COMMAND.COM in
    // the root regardless of it.
    t.testHost.drives.currentDirectory = "\\WORK";
    t.host.environment.entries = c.environment;
    commands::runCommand(t.run, "DEL GAMES.DIR");
    ASSERT_EQ(t.testHost.processes.calls.size(), 1u) << t.output();
    EXPECT_EQ(t.testHost.processes.calls[0].program, c.program);
    // The interpreter receives the entries as they stand, in their order and spelling, even where
    // the program path was put into capitals or completed.
    EXPECT_EQ(t.testHost.processes.calls[0].environment, c.environment);
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits. The cases fix the lookup: the first exact, capital COMSPEC= wins, and its value is
// made into a full path in capitals.
INSTANTIATE_TEST_SUITE_P(
    Files, Comspec,
    ::testing::Values(ComspecCase{"onlyEntry", {"COMSPEC=Z:\\COMMAND.COM"}, "Z:\\COMMAND.COM"},
                      ComspecCase{"firstOfTwo",
                                  {"PATH=C:\\", "COMSPEC=c:\\dos\\command.com", "COMSPEC=D:\\OTHER.COM"},
                                  "C:\\DOS\\COMMAND.COM"},
                      ComspecCase{"noEntryGivesRootOfCurrentDrive", {"PATH=C:\\"}, "C:\\COMMAND.COM"},
                      ComspecCase{"emptyEnvironment", {}, "C:\\COMMAND.COM"},
                      ComspecCase{"smallLettersDoNotCount", {"comspec=D:\\LOW.COM"}, "C:\\COMMAND.COM"},
                      ComspecCase{
                          "longerNameDoesNotCount", {"COMSPECX=D:\\X.COM", "XCOMSPEC=D:\\Y.COM"}, "C:\\COMMAND.COM"},
                      ComspecCase{"relativeValueFromCurrentDirectory", {"COMSPEC=SHELL.COM"}, "C:\\WORK\\SHELL.COM"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lack of memory has its own code and text; the other three refusals share code 5. Each case sets
// the error that the process service answers with.
TEST(RunCommand, refusedStarts) {
    struct RefusedCase {
        DosError error;
        int code;
        const char* text;
    };
    for (RefusedCase c : {RefusedCase{DosError::lackOfMemory, 7, "Out of memory"},
                          RefusedCase{DosError::fileNotFound, 5, "Illegal function call"},
                          RefusedCase{DosError::notExecutable, 5, "Illegal function call"},
                          RefusedCase{DosError::accessDenied, 5, "Illegal function call"}}) {
        StandInRun t;
        t.testHost.processes.result.error = c.error;
        const CallSite site = CallSite::here();
        auto status = endStatusOf([&] { commands::runCommand(t.run, "DIR", site); });
        EXPECT_EQ(status, c.code);
        EXPECT_EQ(t.output(), reportLine(c.text, site));
        // One recorded call shows that the refusal came from the attempt to start, and that it is
        // not tried a second time.
        EXPECT_EQ(t.testHost.processes.calls.size(), 1u);
    }
}

// These values fail while the path is being resolved, before the process service is asked, hence
// no recorded call, unlike the refused starts above. An entry with nothing after the equals sign
// counts as present: it does not fall back to the root of the current drive as a missing entry
// does.
TEST(RunCommand, anInterpreterPathThatDoesNotResolveCannotStart) {
    for (const char* entry : {"COMSPEC=", "COMSPEC=C:\\BAD+NAME.COM", "COMSPEC=C:\\*.COM", "COMSPEC=X:COMMAND.COM"}) {
        StandInRun t;
        t.host.environment.entries = {entry};
        const CallSite site = CallSite::here();
        auto status = endStatusOf([&] { commands::runCommand(t.run, "DIR", site); });
        EXPECT_EQ(status, 5) << entry;
        EXPECT_EQ(t.output(), reportLine("Illegal function call", site)) << entry;
        EXPECT_TRUE(t.testHost.processes.calls.empty()) << entry;
    }
}

TEST(RunCommand, theExitCodeIsNotExamined) {
    StandInRun t;
    t.testHost.processes.result.exitCode = 1;
    commands::runCommand(t.run, "DIR Q:\\");
    // A second command after the first one's exit code of 1 proves that the run carried on.
    commands::runCommand(t.run, "DIR Q:\\");
    EXPECT_EQ(t.testHost.processes.calls.size(), 2u);
    EXPECT_EQ(t.output(), "");
}

// File 1 is left halfway through and file 3 holds a line not yet on disk, so that a flush, a close
// or a lost read position would each show up.
TEST(RunCommand, leavesTheOpenFilesAsTheyAre) {
    StandInRun t;
    t.folder.write("IN.TXT", "one\r\ntwo\r\n");
    files::openForInput(t.run, 1, "IN.TXT");
    EXPECT_EQ(files::readLine(t.run, 1, 0), "one");
    files::openForOutput(t.run, 3, "OUT.LOG");
    files::writeLine(t.run, 3, "collected");
    // This is a copy of the disk's operation counts; if it were a reference, the comparison after
    // the command would compare the counts with themselves.
    const auto countsBefore = t.disk().counts;
    commands::runCommand(t.run, "DIR");
    EXPECT_EQ(t.disk().counts, countsBefore) << "nothing is written out or closed for the command";
    EXPECT_EQ(files::readLine(t.run, 1, 0), "two");
    files::closeAll(t.run);
    EXPECT_EQ(t.folder.read("OUT.LOG"), "collected\r\n");
}

// The counterpart of the test above, seen from the child: opening for output has already created
// the file, but the written line is still held by the run, so a command reading the file finds it
// empty.
TEST(RunCommand, theChildSeesTheFilesAsTheyStoodOnDisk) {
    StandInRun t;
    files::openForOutput(t.run, 3, "OUT.LOG");
    files::writeLine(t.run, 3, "not yet written out");
    // The question mark tells an action that never ran from one that read an empty file.
    std::string seenByChild = "?";
    t.testHost.processes.action = [&](const auto&) { seenByChild = t.folder.read("OUT.LOG"); };
    commands::runCommand(t.run, "DIR");
    EXPECT_EQ(seenByChild, "");
}

// The signal arrives while the command runs and takes effect once the command is over. The status
// is 128 plus the signal number, here 128 + 1 = 129, and the ending still writes out the open file
// without reporting anything on the screen.
TEST(RunCommand, aSignalDuringTheCommandEndsTheRunAfterIt) {
    StandInRun t;
    files::openForOutput(t.run, 3, "OUT.LOG");
    files::writeLine(t.run, 3, "kept");
    t.testHost.processes.action = [&](const auto&) { t.testHost.signals.signal = 1; };
    EXPECT_EQ(endStatusOf([&] { commands::runCommand(t.run, "DIR"); }), 129);
    EXPECT_EQ(t.folder.read("OUT.LOG"), "kept\r\n");
    EXPECT_EQ(t.output(), "");
}

// Drive Z holds the built interpreter and COMSPEC names it; drive D is the
// host's root, so that the interpreter finds a drive for whatever folder the
// test runs in. Everything it writes goes to drive C.
void mapRealInterpreter(StandInRun& t) {
    const std::string interpreter = RAKEN_COMMAND_COM;
    // Cutting at the last slash leaves the folder, which becomes the root of drive Z; the path
    // supplied by the build therefore has to contain a slash.
    const std::string systemFolder = interpreter.substr(0, interpreter.rfind('/'));
    // The drives are described twice: these entries tell the interpreter, which is a separate
    // process, and the roots below tell the run itself. Both must agree, or a path would mean
    // different places to the two. The roots are indexed from A, so D is 3 and Z is 25.
    t.host.environment.entries = {"COMSPEC=Z:\\COMMAND.COM", "RAKEN_DRIVE_C=" + t.folder.path(), "RAKEN_DRIVE_D=/",
                                  "RAKEN_DRIVE_Z=" + systemFolder};
    t.testHost.drives.roots['D' - 'A'] = "/";
    t.testHost.drives.roots['Z' - 'A'] = systemFolder;
}

// The real interpreter, started through the host's process service, writes
// the listing into the file it creates; a failing command does not stop the
// run.
TEST(RealInterpreter, writesTheListingAndAFailingCommandPassesUnnoticed) {
    StandInRun t({.hostProcesses = true});
    mapRealInterpreter(t);
    t.folder.write("GAMES/CHESS12.ZIP", "zip");
    t.folder.write("GAMES/README.TXT", "text");
    RunContext& run = t.run;

    commands::runCommand(run, "DIR C:\\GAMES >C:\\GAMES.DIR");
    files::openForInput(run, 1, "GAMES.DIR");
    std::vector<std::string> entries;
    while (!files::atEnd(run, 1)) {
        std::string line = files::readLine(run, 1, 0);
        // Heading and summary lines start with a blank and the folder's own entries with a dot, so
        // both are passed over. The first 12 characters are the name padded to 8, a blank and the
        // extension: CHESS12, two blanks, ZIP.
        if (!line.empty() && line[0] != ' ' && line[0] != '.') entries.push_back(line.substr(0, 12));
    }
    files::closeFile(run, 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"CHESS12  ZIP", "README   TXT"}));

    // Drive Q has no root, so the listing fails, yet its output file is there afterwards; the next
    // line is a command that does not exist. Neither ends the run.
    commands::runCommand(run, "DIR Q:\\GAMES >C:\\FAILED.DIR");
    commands::runCommand(run, "NOSUCHCOMMAND");
    EXPECT_TRUE(t.folder.exists("FAILED.DIR"));
    EXPECT_EQ(t.output(), "");
}

// The capturing run goes through the same interpreter and the same limit;
// what the interpreter says comes back instead of reaching the screen or a
// file, and its exit code with it.
TEST(RealInterpreter, aCapturingRunGivesTheListingTheComplaintAndTheExitCode) {
    StandInRun t({.hostProcesses = true});
    mapRealInterpreter(t);
    t.folder.write("GAMES/CHESS12.ZIP", "zip");

    commands::CommandOutput listed = commands::runCommandCapturing(t.run, "DIR C:\\GAMES");
    EXPECT_EQ(listed.exitCode, 0);
    // The line end in front makes sure that the entry starts a line of the listing and is not
    // found inside other text.
    EXPECT_NE(listed.output.find("\r\nCHESS12  ZIP"), std::string::npos) << listed.output;
    EXPECT_EQ(listed.errors, "");

    // The folder name is misspelt on purpose. The complaint arrives in errors, apart from the
    // listing, and the run goes on with exit code 1 in hand.
    commands::CommandOutput failed = commands::runCommandCapturing(t.run, "DIR C:\\GAMSE");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.errors, "File not found\n");
    EXPECT_EQ(t.output(), "") << "nothing reaches the screen";
    EXPECT_EQ(t.folder.exists("GAMES.DIR"), false);

    // One character over the limit ends a capturing run just as it ends a plain one. The screen
    // was still empty up to here, so the report is all it shows.
    const CallSite site = CallSite::here();
    auto status = endStatusOf([&] { commands::runCommandCapturing(t.run, std::string(125, 'x'), site); });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(t.output(), reportLine("Illegal function call", site));
}

}  // namespace
}  // namespace raken::tests
