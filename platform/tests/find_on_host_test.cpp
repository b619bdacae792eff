// Finding full DOS paths on the host, on real temporary folders mapped as
// drive C: letter case, aliases, missing files and folders, devices, drives
// that do not exist or are not ready, and how often each folder is read.

#include "platform/dos_folders.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

using raken::tests::TempFolder;

class FindOnHost : public ::testing::Test {
protected:
    FindOnHost() {
        folder.write("games/chess.zip", "c");
        folder.write("games/Long File Name.zip", "l");
        folder.write("Games.dir", "d");
        folder.write("plain", "p");
        folder.makeFolder("Program Files/sub");
        drives.roots['C' - 'A'] = folder.path();
        drives.roots['E' - 'A'] = folder.at("not there");
    }

    TempFolder folder;
    DriveMap drives;
};

struct FindCase {
    std::string dosPath;
    std::string hostPath;  // below the folder; "" when none is expected
    DosError error;
    bool exists;
    Device device = Device::none;
};

TEST_F(FindOnHost, FindsEachPartWithoutRegardToCase) {
    const std::string root = folder.path();
    const FindCase cases[] = {
        {"C:\\GAMES.DIR", root + "/Games.dir", DosError::none, true},
        {"c:\\games.dir", root + "/Games.dir", DosError::none, true},
        {"C:\\GAMES\\CHESS.ZIP", root + "/games/chess.zip", DosError::none, true},
        {"C:/GAMES/CHESS.ZIP", root + "/games/chess.zip", DosError::none, true},
        {"C:\\GAMES/chess.zip", root + "/games/chess.zip", DosError::none, true},
        {"C:\\GAMES\\LONGFI~1.ZIP", root + "/games/Long File Name.zip", DosError::none, true},
        {"C:\\PROGRA~1\\SUB", root + "/Program Files/sub", DosError::none, true},
        {"C:\\GAMES", root + "/games", DosError::none, true},
        {"C:\\", root, DosError::none, true},
        // A missing last part: where a new file of that DOS name goes.
        {"C:\\GAMES\\NEW.ZIP", root + "/games/NEW.ZIP", DosError::fileNotFound, false},
        {"C:\\games\\new.zip", root + "/games/NEW.ZIP", DosError::fileNotFound, false},
        {"C:\\GAMES\\LONGFI~2.ZIP", root + "/games/LONGFI~2.ZIP", DosError::fileNotFound, false},
        // A missing folder, and a folder part that is a file.
        {"C:\\MISSING\\A.TXT", "", DosError::pathNotFound, false},
        {"C:\\GAMES.DIR\\A.TXT", "", DosError::pathNotFound, false},
        {"C:\\PLAIN\\A.TXT", "", DosError::pathNotFound, false},
        // Parts that would step out of the drive are never followed.
        {"C:\\GAMES\\..\\..\\PLAIN", "", DosError::pathNotFound, false},
        {"C:\\.\\PLAIN", "", DosError::pathNotFound, false},
        // Devices, in any folder that exists, with any extension.
        {"C:\\NUL", "/dev/null", DosError::none, true, Device::nul},
        {"C:\\GAMES\\NUL.TXT", "/dev/null", DosError::none, true, Device::nul},
        {"C:\\CON", "/dev/tty", DosError::none, true, Device::con},
        {"C:\\MISSING\\NUL", "", DosError::pathNotFound, false},
        // Drives that do not exist or are not ready.
        {"D:\\A.TXT", "", DosError::invalidDrive, false},
        {"E:\\A.TXT", "", DosError::driveNotReady, false},
        {"E:\\", "", DosError::driveNotReady, false},
        {"1:\\A.TXT", "", DosError::invalidDrive, false},
    };
    for (const FindCase& c : cases) {
        HostPath found = findOnHost(drives, c.dosPath);
        EXPECT_EQ(found.error, c.error) << c.dosPath;
        EXPECT_EQ(found.path, c.hostPath) << c.dosPath;
        EXPECT_EQ(found.exists, c.exists) << c.dosPath;
        EXPECT_EQ(found.device, c.device) << c.dosPath;
    }
}

TEST_F(FindOnHost, GivesTheExistingFileOfAnotherCaseAsTheLastPart) {
    folder.write("games/readme.TXT", "r");
    HostPath found = findOnHost(drives, "C:\\GAMES\\README.TXT");
    EXPECT_EQ(found.error, DosError::none);
    EXPECT_EQ(found.path, folder.at("games/readme.TXT"));
}

TEST_F(FindOnHost, TakesARootThatIsAFileAsNotReady) {
    drives.roots['F' - 'A'] = folder.at("plain");
    EXPECT_EQ(findOnHost(drives, "F:\\A.TXT").error, DosError::driveNotReady);
}

TEST_F(FindOnHost, ReadsEachFolderOnThePathOnce) {
    folder.write("a/b/c/d/file.txt", "f");
    std::map<std::string, int> reads;
    FolderReader counting = [&](const std::string& hostFolder) {
        ++reads[hostFolder];
        return readDosDirectory(hostFolder);
    };
    HostPath found = findOnHost(drives, "C:\\A\\B\\C\\D\\FILE.TXT", counting);
    ASSERT_EQ(found.error, DosError::none);
    std::map<std::string, int> expected = {
        {folder.path(), 1},      {folder.at("a"), 1},       {folder.at("a/b"), 1},
        {folder.at("a/b/c"), 1}, {folder.at("a/b/c/d"), 1},
    };
    EXPECT_EQ(reads, expected);

    reads.clear();
    found = findOnHost(drives, "C:\\A\\B\\MISSING\\FILE.TXT", counting);
    EXPECT_EQ(found.error, DosError::pathNotFound);
    EXPECT_EQ(reads, (std::map<std::string, int>{{folder.path(), 1}, {folder.at("a"), 1}, {folder.at("a/b"), 1}}));
}

TEST_F(FindOnHost, FollowsOnlyNamesTheFolderReaderGaveThatStayInTheFolder) {
    // A reader that hands out an entry whose host name would climb out.
    FolderReader hostile = [](const std::string&) {
        DosDirectory listing;
        DosDirectoryEntry climbing;
        climbing.hostName = "..";
        climbing.base = "UP";
        climbing.isDirectory = true;
        DosDirectoryEntry slashed = climbing;
        slashed.hostName = "../etc";
        slashed.base = "ETC";
        listing.entries = {climbing, slashed};
        return listing;
    };
    EXPECT_EQ(findOnHost(drives, "C:\\UP\\X", hostile).error, DosError::pathNotFound);
    EXPECT_EQ(findOnHost(drives, "C:\\ETC\\X", hostile).error, DosError::pathNotFound);
    HostPath last = findOnHost(drives, "C:\\UP", hostile);
    EXPECT_EQ(last.error, DosError::fileNotFound);
    EXPECT_EQ(last.path, folder.path() + "/UP");
}

}  // namespace
}  // namespace platform
