// COMMAND.COM on drives that hold links, end to end: a link that leads out of
// its drive, or loops, is no part of the drive for DIR, DEL and redirection,
// and nothing outside is listed, changed or removed; links inside the drive
// (relative and absolute) work as their targets, and DEL removes such a link
// itself.

#include "command/tests/run_command_com.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace command::tests {
namespace {

class LinkedNames : public ::testing::Test {
protected:
    Drives drives;

    void SetUp() override {
        drives.top.write("outside/SECRET.TXT", "secret");
        drives.top.write("e/GAMES/CHESS.ZIP", "chess");
        drives.top.write("e/README.TXT", "readme");
        drives.top.makeFolder("c");
        // The absolute targets are built on the resolved path, so they hold no further link even
        // when the temporary folder is itself reached through one.
        const std::string real = std::filesystem::canonical(drives.top.path()).string();
        const std::pair<std::string, std::string> links[] = {
            {"e/OUTL", real + "/outside"},
            {"e/UPL", "../outside"},
            {"e/LOOP", "LOOP"},
            {"e/GAMESABS", real + "/e/GAMES"},
            {"e/GAMESREL", "GAMES"},
            {"e/NOTES.TXT", "README.TXT"},
            {"c/OUT.TXT", real + "/outside/SECRET.TXT"},
        };
        // The target is stored as written and is resolved from the folder that holds the link:
        // "../outside" in e leads to the folder beside e.
        for (const auto& [name, target] : links) std::filesystem::create_symlink(target, drives.top.at(name));
    }

    // The content check catches a change or a removal, and the count of exactly one entry catches
    // a file newly made there.
    void expectOutsideUntouched() const {
        EXPECT_EQ(drives.top.read("outside/SECRET.TXT"), "secret");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drives.top.at("outside")),
                                std::filesystem::directory_iterator()),
                  1);
    }
};

struct RefusedLine {
    std::string commandLine;
    std::string err;
};

TEST_F(LinkedNames, NamesThroughALinkOutsideOrALoopAreNotFound) {
    // DEL tells two cases apart: a bad link in the folder part gives "Path not found", one as the
    // last name gives "File not found". DIR answers "File not found" for both, and a redirection
    // fails as a target that cannot be created.
    const RefusedLine cases[] = {
        {"DEL E:\\OUTL\\SECRET.TXT", "Path not found\n"},
        {"DEL E:\\UPL\\*.*", "Path not found\n"},
        {"DEL E:\\OUTL", "File not found\n"},
        {"DEL E:\\LOOP", "File not found\n"},
        {"DIR E:\\OUTL", "File not found\n"},
        {"DIR E:\\OUTL\\*.*", "File not found\n"},
        {"DIR E:\\UPL\\SECRET.TXT", "File not found\n"},
        {"DIR E:\\LOOP", "File not found\n"},
        {"DIR E:\\GAMES >OUT.TXT", "File creation error\n"},
        {"DIR E:\\GAMES >>OUT.TXT", "File creation error\n"},
        {"DIR E:\\GAMES >E:\\OUTL\\NEW.TXT", "File creation error\n"},
        {"DIR E:\\GAMES >E:\\LOOP", "File creation error\n"},
    };
    for (const RefusedLine& c : cases) {
        ChildRun run = drives.run(c.commandLine);
        EXPECT_EQ(run.status, 1) << c.commandLine;
        EXPECT_EQ(run.err, c.err) << c.commandLine;
        // The outside file's name must not show up even in a listing that ends in an error.
        EXPECT_EQ(run.out.find("SECRET"), std::string::npos) << c.commandLine;
        expectOutsideUntouched();
    }
    // The refused redirections must also leave the link itself in place, not replace it with a
    // plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(drives.top.at("c/OUT.TXT")));
    EXPECT_FALSE(drives.top.exists("outside/NEW.TXT"));
}

TEST_F(LinkedNames, DirListsLinksInsideAsTheirTargetsAndNoOthers) {
    ChildRun run = drives.run("DIR E:\\");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const std::string& line : dosLines(run.out)) {
        // Headings and totals begin with a blank, so what remains are the entries. Their first
        // twelve columns are the name, a blank and the extension.
        if (line.empty() || line[0] == ' ') continue;
        names.push_back(line.substr(0, 12) + (line.find("<DIR>") != std::string::npos ? "<DIR>" : ""));
    }
    // The order is checked too. OUTL, UPL and LOOP are absent, and only the links to folders carry
    // the <DIR> mark.
    EXPECT_EQ(names, (std::vector<std::string>{"GAMES       <DIR>", "GAMESABS    <DIR>", "GAMESREL    <DIR>",
                                               "NOTES    TXT", "README   TXT"}));

    for (const char* folder : {"E:\\GAMESABS", "E:\\GAMESREL"}) {
        run = drives.run(std::string("DIR ") + folder);
        EXPECT_EQ(run.status, 0) << folder << run.err;
        EXPECT_NE(run.out.find("CHESS    ZIP"), std::string::npos) << folder;
    }
}

TEST_F(LinkedNames, DelRemovesALinkInsideAndLeavesItsTarget) {
    ChildRun run = drives.run("DEL E:\\NOTES.TXT");
    EXPECT_EQ(run.status, 0) << run.err;
    // symlink_status looks at the name itself and does not follow it, so this tests the link and
    // not README.TXT.
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(drives.top.at("e/NOTES.TXT"))));
    EXPECT_EQ(drives.top.read("e/README.TXT"), "readme");

    // A pattern passes the links to outside over: they are not on the drive.
    run = drives.run("DEL E:\\*.*");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(drives.top.exists("e/README.TXT"));
    // is_symlink is used because an existence test that follows links could not find LOOP, which
    // never reaches a file.
    for (const char* link : {"e/OUTL", "e/UPL", "e/LOOP"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(drives.top.at(link))) << link;
    }
    expectOutsideUntouched();
}

TEST_F(LinkedNames, RedirectionWritesThroughALinkInside) {
    // LISTING.TXT does not exist yet, so the redirection has to create the file the link points
    // to.
    std::filesystem::create_symlink("LISTING.TXT", drives.top.at("c/LINKED.TXT"));
    ChildRun run = drives.run("DIR E:\\GAMES >LINKED.TXT");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(drives.top.read("c/LISTING.TXT").find("CHESS    ZIP"), std::string::npos);
    expectOutsideUntouched();
}

}  // namespace
}  // namespace command::tests
