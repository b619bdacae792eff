// DEL run through the real COMMAND.COM: one file by its DOS name, or every
// file of a folder matching a pattern; folders and anything outside the mapped
// drives are never removed.

#include "command/tests/run_command_com.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace command::tests {
namespace {

// Gives each test its own C folder with eight files, chosen to differ in letter case, length and
// extension. FOLDER.ZIP is a folder that fits *.ZIP, so a pattern that took folders would show up.
// The file outside.zip lies beside the folder of drive C and must outlive all that DEL does.
class Del : public ::testing::Test {
protected:
    Drives drives;
    const std::vector<std::string> files{"GAMES.DIR", "games.log", "A Long File Name.zip", "CHESS.ZIP", "X.Z", "NOEXT",
                                         "ONE.C",     "TWO.CC"};

    void SetUp() override {
        for (const std::string& name : files) drives.top.write("c/" + name, "x");
        drives.top.makeFolder("c/FOLDER.ZIP");
        drives.top.write("outside.zip", "keep");
    }

    std::vector<std::string> remaining() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drives.c())) {
            names.push_back(entry.path().filename().string());
        }
        // The directory iterator gives names in no fixed order; sorting here and in allBut makes
        // the two lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The sorted names that must be left in drive C's folder once those in gone are removed.
    // FOLDER.ZIP is added without a look at gone, since no case may remove it.
    std::vector<std::string> allBut(std::vector<std::string> gone) const {
        std::vector<std::string> names;
        for (const std::string& name : files) {
            if (std::find(gone.begin(), gone.end(), name) == gone.end()) names.push_back(name);
        }
        names.push_back("FOLDER.ZIP");
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct DelCase {
    std::string commandLine;
    std::vector<std::string> removed;
};

TEST_F(Del, RemovesTheFilesThatTheNameOrPatternMatches) {
    // A lone * means a name without an extension, so it takes only NOEXT, while *.* takes all
    // eight files. A ? also fits a missing last character: *.C? takes ONE.C as well as TWO.CC.
    const std::vector<DelCase> cases{
        {"DEL GAMES.DIR", {"GAMES.DIR"}},
        {"del games.dir", {"GAMES.DIR"}},
        {"DEL GAMES.LOG", {"games.log"}},
        {"ERASE C:\\GAMES.LOG", {"games.log"}},
        {"DEL ALONGF~1.ZIP", {"A Long File Name.zip"}},
        {"DEL *.ZIP", {"A Long File Name.zip", "CHESS.ZIP"}},
        {"DEL ?.?", {"X.Z"}},
        {"DEL *", {"NOEXT"}},
        {"DEL *.C", {"ONE.C"}},
        {"DEL *.C?", {"ONE.C", "TWO.CC"}},
        {"DEL *.*", {"GAMES.DIR", "games.log", "A Long File Name.zip", "CHESS.ZIP", "X.Z", "NOEXT", "ONE.C", "TWO.CC"}},
    };
    for (const DelCase& c : cases) {
        // Puts back what the case before removed, so that each pattern meets the full set of
        // files.
        for (const std::string& name : files) drives.top.write("c/" + name, "x");
        ChildRun run = drives.run(c.commandLine);
        EXPECT_EQ(run.status, 0) << c.commandLine << run.err;
        EXPECT_EQ(run.err, "") << c.commandLine;
        EXPECT_EQ(run.out, "") << c.commandLine;
        EXPECT_EQ(remaining(), allBut(c.removed)) << c.commandLine;
    }
    EXPECT_EQ(drives.top.read("outside.zip"), "keep");
}

struct RefusedDel {
    std::string commandLine;
    std::string message;
};

TEST_F(Del, RefusesWhatItCannotOrMustNotRemove) {
    // DEL FOLDER.ZIP names the folder itself and is denied, where *.ZIP passes over it in silence.
    // CHESS.ZIP\X uses a file as a folder, so its path is not found. ..\OUTSIDE.ZIP would climb
    // above the root of C and is refused as a name.
    const std::vector<RefusedDel> cases{
        {"DEL NOSUCH.TXT", "File not found\n"},
        {"DEL *.XYZ", "File not found\n"},
        {"DEL FOLDER.ZIP", "Access denied\n"},
        {"DEL C:\\", "Access denied\n"},
        {"DEL NUL", "Access denied\n"},
        {"DEL NOSUCH\\X.ZIP", "Path not found\n"},
        {"DEL CHESS.ZIP\\X", "Path not found\n"},
        {"DEL Q:X.ZIP", "Invalid drive specification\n"},
        {"DEL F:X.ZIP", "Not ready writing drive F\n"},
        {"DEL ..\\OUTSIDE.ZIP", "Invalid file name - ..\\OUTSIDE.ZIP\n"},
        {"DEL BAD+NAME.ZIP", "Invalid file name - BAD+NAME.ZIP\n"},
        {"DEL *\\CHESS.ZIP", "Invalid file name - *\\CHESS.ZIP\n"},
        {"DEL", "Required parameter missing\n"},
        {"DEL ONE.C TWO.CC", "Too many parameters - TWO.CC\n"},
        {"DEL /P ONE.C", "Invalid switch - /P\n"},
    };
    for (const RefusedDel& c : cases) {
        ChildSetup setup{
            .arguments = {"/C " + c.commandLine}, .environment = drives.environment(), .workingDirectory = drives.c()};
        // Drive F is mapped to a host folder that the test does not make, which must read as a
        // drive that is not ready. Q, for which the test sets no folder, must be an invalid drive
        // instead.
        setup.environment.push_back("RAKEN_DRIVE_F=" + drives.top.at("missing"));
        ChildRun run = runCommandCom(setup);
        EXPECT_EQ(run.status, 1) << c.commandLine;
        EXPECT_EQ(run.err, c.message) << c.commandLine;
        // Lines that also name real files, such as DEL ONE.C TWO.CC, must leave those files in
        // place too.
        EXPECT_EQ(remaining(), allBut({})) << c.commandLine;
    }
    EXPECT_EQ(drives.top.read("outside.zip"), "keep");
}

TEST_F(Del, RemovesTheListingFileAsTheCatalogLoggerAsksAtItsEnd) {
    drives.top.write("e/GAMES/CHESS.ZIP", "zip");
    // SetUp has already written a GAMES.DIR, so the redirection replaces an existing file here.
    ChildRun listing = drives.run("DIR E:\\GAMES >GAMES.DIR");
    ASSERT_EQ(listing.status, 0) << listing.err;
    ChildRun removal = drives.run("DEL GAMES.DIR");
    EXPECT_EQ(removal.status, 0) << removal.err;
    EXPECT_FALSE(drives.top.exists("c/GAMES.DIR"));
    EXPECT_TRUE(drives.top.exists("e/GAMES/CHESS.ZIP"));
}

}  // namespace
}  // namespace command::tests
