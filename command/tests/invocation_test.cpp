// How COMMAND.COM takes its arguments and its drives, run as a child process:
// "/C" must lead, the tail is limited to what DOS can hand over, and the
// working directory must lie on a mapped drive.

#include "command/tests/run_command_com.h"

#include <gtest/gtest.h>

namespace command::tests {
namespace {

TEST(Invocation, RefusesToRunWithoutTheCommandSwitch) {
    Drives drives;
    // The last case holds the switch, but behind DIR: it counts only as the first argument.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"DIR"}, {"/K", "DIR"}, {"DIR", "/C"}}) {
        ChildRun run = runCommandCom(
            {.arguments = arguments, .environment = drives.environment(), .workingDirectory = drives.c()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Usage: COMMAND.COM /C command line\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Invocation, AcceptsATailOf127CharactersAndRefusesALongerOne) {
    Drives drives;
    drives.top.write("e/GAMES/A.ZIP", "");
    // "/C DIR E:\GAMES\" and a name padded with blanks to the length wanted.
    auto tailOf = [](std::size_t length) {
        // This text is 24 characters long, so 127 adds 103 blanks and 128 adds 104. A length below
        // 24 would wrap the unsigned subtraction. The blanks come after the target's name and must
        // not become part of it.
        std::string tail = "/C DIR E:\\GAMES >OUT.DIR";
        tail.append(length - tail.size(), ' ');
        return tail;
    };
    ChildRun longest = runCommandCom(
        {.arguments = {tailOf(127)}, .environment = drives.environment(), .workingDirectory = drives.c()});
    EXPECT_EQ(longest.status, 0) << longest.err;
    EXPECT_TRUE(drives.top.exists("c/OUT.DIR"));

    // Old content makes a late refusal visible: opening the target for ">" would empty it, so
    // reading "old" afterwards shows that the length is checked before any redirection.
    drives.top.write("c/OUT.DIR", "old");
    ChildRun tooLong = runCommandCom(
        {.arguments = {tailOf(128)}, .environment = drives.environment(), .workingDirectory = drives.c()});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.err, "Command line too long (more than 127 characters)\n");
    EXPECT_EQ(drives.top.read("c/OUT.DIR"), "old");
}

TEST(Invocation, DriveCDefaultsToTheWorkingDirectory) {
    Drives drives;
    drives.top.write("c/HERE.TXT", "1234");
    // The environment names no drive at all, so C can only come from the working directory.
    ChildRun run = runCommandCom({.arguments = {"/C", "DIR"}, .environment = {}, .workingDirectory = drives.c()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = dosLines(run.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], " Directory of C:\\");
    // The name takes eight columns, then a blank, three for the extension and ten for the size set
    // to the right: 8 + 1 + 3 + 10 = 22. The date follows and is left out, as it depends on when
    // the test runs.
    EXPECT_EQ(lines[4].substr(0, 22), "HERE     TXT         4");
}

TEST(Invocation, RefusesAWorkingDirectoryOutsideEveryMappedDrive) {
    Drives drives;
    // Drive C is mapped to the other folder, so the child starts in a place that no drive letter
    // can name.
    ChildRun run = runCommandCom({.arguments = {"/C DIR >OUT.DIR"},
                                  .environment = {"RAKEN_DRIVE_C=" + drives.e()},
                                  .workingDirectory = drives.c()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("RAKEN_DRIVE_C"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(drives.c()), std::string::npos) << run.err;
    // OUT.DIR in neither folder shows that the working directory is checked before the redirection
    // target is made.
    EXPECT_FALSE(drives.top.exists("c/OUT.DIR"));
    EXPECT_FALSE(drives.top.exists("e/OUT.DIR"));
}

TEST(Invocation, AnEmptyCommandLineDoesNothing) {
    Drives drives;
    ChildRun run =
        runCommandCom({.arguments = {"/C"}, .environment = drives.environment(), .workingDirectory = drives.c()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(Invocation, PipesAndBrokenRedirectionsAreRefusedBeforeAnythingIsMade) {
    Drives drives;
    struct Case {
        std::string commandLine;
        std::string message;
    };
    // In the second case a valid ">OUT.DIR" stands ahead of the pipe. The whole line must
    // therefore be examined before the target is created, or an empty OUT.DIR would be left
    // behind.
    for (const Case& c : std::vector<Case>{{"DIR >", "Syntax error\n"},
                                           {"DIR >OUT.DIR | MORE", "Pipes and input redirection are not supported\n"},
                                           {"DEL X <OUT.DIR", "Pipes and input redirection are not supported\n"}}) {
        ChildRun run = drives.run(c.commandLine);
        EXPECT_EQ(run.status, 1) << c.commandLine;
        EXPECT_EQ(run.err, c.message) << c.commandLine;
        EXPECT_FALSE(drives.top.exists("c/OUT.DIR")) << c.commandLine;
    }
}

}  // namespace
}  // namespace command::tests
