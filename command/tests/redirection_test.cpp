// Redirection and the refusals of COMMAND.COM, run as a child process: the
// target of ">" is made empty before anything else is checked, ">>" appends,
// and every bad input ends with its message on standard error and status 1.

#include "command/tests/run_command_com.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace command::tests {
namespace {

// This looks like a real entry, so a listing left over from an earlier command could be mistaken
// for a fresh one.
const std::string oldListing = "CHESS12  ZIP    123456 03-15-95   2:30p\r\n";

// Drive E holds one archive in GAMES, and the usual target on drive C starts out filled, so that a
// test can tell emptied, kept and appended content apart.
class Redirection : public ::testing::Test {
protected:
    Drives drives;

    void SetUp() override {
        drives.top.write("e/GAMES/CHESS12.ZIP", "zip");
        drives.top.write("c/OUT.DIR", oldListing);
    }
};

struct RefusalCase {
    std::string commandLine;
    std::string message;    // the whole of standard error
    bool headingsInTarget;  // the target holds the headings alone; else it is empty
    // The third line expected in the target; it is compared only when headingsInTarget is set.
    std::string directoryOf = "";
};

TEST_F(Redirection, EveryFailedCommandLeavesNoEarlierListingBehind) {
    // Three kinds of bad drive are kept apart: Q is not mapped, F is mapped to a folder that does
    // not exist, and G to one that exists but is empty.
    drives.top.makeFolder("empty");
    // A bad drive, name, switch or command is found before any output, so the target stays empty.
    // A search that finds nothing fails after the headings. These name the folder part alone:
    // E:\NOSUCH is looked for in E:\, while E:\NOSUCH\DEEPER gives E:\NOSUCH although there is no
    // such folder.
    const std::vector<RefusalCase> cases{
        {"DIR Q:\\GAMES >OUT.DIR", "Invalid drive specification\n", false},
        {"DIR F:\\ >OUT.DIR", "Not ready reading drive F\n", false},
        {"DIR E:\\NOSUCH >OUT.DIR", "File not found\n", true, " Directory of E:\\"},
        {"DIR E:\\NOSUCH\\DEEPER >OUT.DIR", "File not found\n", true, " Directory of E:\\NOSUCH"},
        {"DIR E:\\GAMES\\CHESS12.ZIP\\SUB >OUT.DIR", "File not found\n", true, " Directory of E:\\GAMES\\CHESS12.ZIP"},
        {"DIR E:\\GAMES\\*.TXT >OUT.DIR", "File not found\n", true, " Directory of E:\\GAMES"},
        {"DIR G: >OUT.DIR", "File not found\n", true, " Directory of G:\\"},
        {"DIR E:\\GA+ES >OUT.DIR", "Invalid file name - E:\\GA+ES\n", false},
        {"DIR E:\\GA\"ES >OUT.DIR", "Invalid file name - E:\\GA\"ES\n", false},
        {"DIR E:\\TOOLONGNAME.X.Y >OUT.DIR", "Invalid file name - E:\\TOOLONGNAME.X.Y\n", false},
        {"DIR E:\\* \\X >OUT.DIR", "Too many parameters - \\X\n", false},
        {"DIR /W >OUT.DIR", "Invalid switch - /W\n", false},
        {"COPY A B >OUT.DIR", "Bad command or file name\n", false},
        {"raken10 >OUT.DIR", "Bad command or file name\n", false},
    };
    for (const RefusalCase& c : cases) {
        // The old listing is put back for each case, since the case before has emptied or replaced
        // it.
        drives.top.write("c/OUT.DIR", oldListing);
        ChildSetup setup{
            .arguments = {"/C " + c.commandLine}, .environment = drives.environment(), .workingDirectory = drives.c()};
        setup.environment.push_back("RAKEN_DRIVE_F=" + drives.top.at("missing"));
        setup.environment.push_back("RAKEN_DRIVE_G=" + drives.top.at("empty"));
        ChildRun run = runCommandCom(setup);
        EXPECT_EQ(run.status, 1) << c.commandLine;
        EXPECT_EQ(run.err, c.message) << c.commandLine;
        EXPECT_EQ(run.out, "") << c.commandLine;
        std::string target = drives.top.read("c/OUT.DIR");
        if (!c.headingsInTarget) {
            EXPECT_EQ(target, "") << c.commandLine;
            continue;
        }
        std::vector<std::string> lines = dosLines(target);
        // Three headings that begin with a blank, then one empty line, and no entry or total after
        // them.
        ASSERT_EQ(lines.size(), 4u) << c.commandLine;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i][0], ' ') << c.commandLine;
        EXPECT_EQ(lines[2], c.directoryOf) << c.commandLine;
        EXPECT_EQ(lines[3], "") << c.commandLine;
    }
}

TEST_F(Redirection, TargetsThatCannotBeCreatedAreRefusedAndNothingIsWritten) {
    drives.top.makeFolder("c/FOLDER");
    // In turn: a missing folder, an unmapped drive, an existing folder, a drive whose folder is
    // missing, a forbidden character, too many points, a wildcard, a path above the root, and a
    // file used as a folder.
    const std::vector<std::string> targets{
        ">NOSUCH\\OUT.DIR", ">Q:OUT.DIR", ">FOLDER",          ">F:OUT.DIR",  ">OUT+.DIR",
        ">TOOLONGNAME.X.Y", ">*.DIR",     ">..\\OUTSIDE.DIR", ">OUT.DIR\\X",
    };
    for (const std::string& target : targets) {
        ChildSetup setup{.arguments = {"/C DIR E:\\GAMES " + target},
                         .environment = drives.environment(),
                         .workingDirectory = drives.c()};
        setup.environment.push_back("RAKEN_DRIVE_F=" + drives.top.at("missing"));
        ChildRun run = runCommandCom(setup);
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err, "File creation error\n") << target;
        EXPECT_EQ(run.out, "") << target;
    }
    // This is where "..\OUTSIDE.DIR" would land if the path could climb out of drive C's folder.
    EXPECT_FALSE(drives.top.exists("OUTSIDE.DIR"));
    EXPECT_FALSE(drives.top.exists("missing"));
    // The last target uses OUT.DIR as a folder; the file must come through with its content
    // unchanged.
    EXPECT_EQ(drives.top.read("c/OUT.DIR"), oldListing);
    EXPECT_TRUE(std::filesystem::is_empty(drives.top.at("c/FOLDER")));
}

TEST_F(Redirection, AFullDiskIsReportedAndFailsTheCommand) {
    // The host's own full device, seen through a drive mapped to its folder.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this host";
    ChildSetup setup{
        .arguments = {"/C DIR E:\\GAMES >D:FULL"}, .environment = drives.environment(), .workingDirectory = drives.c()};
    setup.environment.push_back("RAKEN_DRIVE_D=/dev");
    ChildRun run = runCommandCom(setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Insufficient disk space\n");
}

TEST_F(Redirection, AppendAddsToTheTargetAndMakesItWhenMissing) {
    ChildRun first = drives.run("DIR E:\\GAMES >>NEW.DIR");
    // No blank stands before ">>" and the name is in small letters, yet the text must reach the
    // same NEW.DIR.
    ChildRun second = drives.run("DIR E:\\GAMES>>new.dir");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    std::vector<std::string> lines = dosLines(drives.top.read("c/NEW.DIR"));
    // Two whole listings, one after the other (the free space may change between them).
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              std::vector<std::string>(lines.begin() + 9, lines.begin() + 17));
    EXPECT_EQ(lines[0], " Volume in drive E has no label");
    EXPECT_EQ(lines[8].substr(lines[8].size() - 11), " bytes free");
    EXPECT_EQ(lines[17].substr(lines[17].size() - 11), " bytes free");

    ChildRun appended = drives.run("DIR E:\\GAMES >>OUT.DIR");
    EXPECT_EQ(appended.status, 0);
    EXPECT_EQ(drives.top.read("c/OUT.DIR").substr(0, oldListing.size()), oldListing);
}

TEST_F(Redirection, TargetNamesFollowTheDosNameRules) {
    // An existing file in small letters is the target; a new one gets its DOS name in capitals.
    drives.top.write("c/games.dir", "old");
    drives.top.makeFolder("c/work");
    ChildRun run = drives.run("DIR E:\\GAMES >games.dir");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dosLines(drives.top.read("c/games.dir")).size(), 9u);
    // On a host that tells capitals from small letters, this shows that no second file was made
    // beside games.dir.
    EXPECT_FALSE(drives.top.exists("c/GAMES.DIR"));

    run = drives.run("DIR E:\\GAMES >work\\listing.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    // The existing folder keeps its small letters; only the newly made file gets capitals.
    EXPECT_TRUE(drives.top.exists("c/work/LISTING.TXT"));

    run = drives.run("DIR E:\\GAMES >NUL");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // An extension does not turn the device name into a file name: nul.dir is discarded like NUL.
    run = drives.run("DIR E:\\GAMES >nul.dir");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(drives.top.exists("c/NUL"));
    EXPECT_FALSE(drives.top.exists("c/NUL.DIR"));
    // NUL discards whatever folder it is named in.
    run = drives.run("DIR E:\\GAMES >NOFOLDER\\NUL");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(drives.top.exists("c/NOFOLDER"));

    run = drives.run("DIR E:\\GAMES >CON");
    EXPECT_EQ(run.status, 0) << run.err;
    // CON sends the listing to the child's standard output, where it arrives whole.
    EXPECT_EQ(dosLines(run.out).size(), 9u);

    // A long name is cut to 8.3, on another drive as well.
    run = drives.run("DIR E:\\GAMES >E:\\GAMES\\longname.listing");
    EXPECT_EQ(run.status, 0) << run.err;
    // One line more than the usual nine: the target lies in the folder being listed and is created
    // before the search, so it appears in its own listing.
    EXPECT_EQ(dosLines(drives.top.read("e/GAMES/LONGNAME.LIS")).size(), 10u);
}

TEST_F(Redirection, TheProgramsListingCommandsWork) {
    // As the catalog logger sends it, as the ZIP logger sends it, and split over arguments.
    const std::vector<std::vector<std::string>> invocations{
        {"/C DIR E:\\GAMES >GAMES.DIR"},
        {"/C dir E:\\GAMES >GAMES.DIR"},
        {"/C", "DIR", "E:\\GAMES", ">GAMES.DIR"},
        {"/c", "dir", "e:\\games", ">games.dir"},
    };
    for (const std::vector<std::string>& arguments : invocations) {
        // Old content is put in place each time, so exactly nine lines show that the target was
        // replaced and not added to.
        drives.top.write("c/GAMES.DIR", oldListing);
        ChildRun run = runCommandCom(
            {.arguments = arguments, .environment = drives.environment(), .workingDirectory = drives.c()});
        EXPECT_EQ(run.status, 0) << arguments.front() << run.err;
        std::vector<std::string> lines = dosLines(drives.top.read("c/GAMES.DIR"));
        ASSERT_EQ(lines.size(), 9u) << arguments.back();
        EXPECT_EQ(lines[2], " Directory of E:\\GAMES");
        // The file's entry is the seventh line here, against the fifth in the listing of a root.
        EXPECT_EQ(lines[6].substr(0, 12), "CHESS12  ZIP");
    }
}

}  // namespace
}  // namespace command::tests
