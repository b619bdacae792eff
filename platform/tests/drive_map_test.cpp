// The drive map made from the environment block: roots made absolute, the
// current drive the longest match by whole path components, the current
// directory in DOS form with aliases, and a start folder that no drive holds.

#include "platform/disk/drive_map.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

EnvironmentBlock blockOf(std::vector<std::string> entries) { return EnvironmentBlock{std::move(entries)}; }

std::string rootOf(const DriveMap& drives, char letter) { return drives.roots[static_cast<std::size_t>(letter - 'A')]; }

struct MatchCase {
    std::vector<std::string> roots;  // "L=relative folder"
    std::string start;               // relative folder
    std::optional<char> drive;
    std::string currentDirectory;
};

TEST(DriveMapFromEnvironment, TakesTheLongestMatchByWholeComponents) {
    TempFolder folder;
    folder.makeFolder("a/b/c");
    folder.makeFolder("a/bc");
    folder.makeFolder("other");
    const MatchCase cases[] = {
        {{"C=", "D=a"}, "a/b/c", 'D', "\\B\\C"}, {{"C=", "D=a", "E=a/b"}, "a/b/c", 'E', "\\C"},
        {{"C=a/b", "D=a"}, "a/bc", 'D', "\\BC"}, {{"C=a/b"}, "a/bc", std::nullopt, ""},
        {{"C=other"}, "a", std::nullopt, ""},    {{"C=a/b/c"}, "a/b/c", 'C', "\\"},
        {{"Z=a", "C=a"}, "a/b", 'C', "\\B"},     {{"C=a/b/"}, "a/b/c", 'C', "\\C"},
    };
    for (const MatchCase& c : cases) {
        std::vector<std::string> entries;
        for (const std::string& root : c.roots) {
            entries.push_back("RAKEN_DRIVE_" + root.substr(0, 2) + folder.path() + "/" + root.substr(2));
        }
        std::optional<DriveMap> drives = driveMapFromEnvironment(blockOf(entries), folder.at(c.start));
        ASSERT_EQ(drives.has_value(), c.drive.has_value()) << c.start;
        if (!drives) continue;
        EXPECT_EQ(drives->currentDrive, *c.drive) << c.start;
        EXPECT_EQ(drives->currentDirectory, c.currentDirectory) << c.start;
    }
}

TEST(DriveMapFromEnvironment, StoresRootsAbsoluteWithoutATrailingSlash) {
    TempFolder folder;
    folder.makeFolder("media/cdrom");
    std::optional<DriveMap> drives =
        driveMapFromEnvironment(blockOf({"RAKEN_DRIVE_C=" + folder.path() + "/", "RAKEN_DRIVE_E=media/cdrom",
                                         "RAKEN_DRIVE_F=./media/../media/", "RAKEN_DRIVE_G=/"}),
                                folder.path());
    ASSERT_TRUE(drives);
    EXPECT_EQ(rootOf(*drives, 'C'), folder.path());
    EXPECT_EQ(rootOf(*drives, 'E'), folder.at("media/cdrom"));
    EXPECT_EQ(rootOf(*drives, 'F'), folder.at("media"));
    EXPECT_EQ(rootOf(*drives, 'G'), "/");
}

TEST(DriveMapFromEnvironment, MapsOnlyUpperCaseLettersWithAValueAndTheFirstEntryOfEach) {
    TempFolder folder;
    folder.makeFolder("first");
    folder.makeFolder("second");
    std::optional<DriveMap> drives = driveMapFromEnvironment(
        blockOf({"RAKEN_DRIVE_C=" + folder.path(), "RAKEN_DRIVE_d=" + folder.path(),
                 "RAKEN_DRIVE_E=", "RAKEN_DRIVE_F=" + folder.at("first"), "RAKEN_DRIVE_F=" + folder.at("second"),
                 "RAKEN_DRIVE_GH=" + folder.path(), "XRAKEN_DRIVE_H=" + folder.path()}),
        folder.path());
    ASSERT_TRUE(drives);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string expected = letter == 'C' ? folder.path() : letter == 'F' ? folder.at("first") : "";
        EXPECT_EQ(rootOf(*drives, letter), expected) << letter;
    }
}

TEST(DriveMapFromEnvironment, GivesTheCurrentDirectoryUnderItsDosNamesAndAliases) {
    TempFolder folder;
    folder.makeFolder("Program Files/Long Sub Folder/games");
    folder.makeFolder("Program Files Two");
    std::optional<DriveMap> drives = driveMapFromEnvironment(blockOf({"RAKEN_DRIVE_C=" + folder.path()}),
                                                             folder.at("Program Files/Long Sub Folder/games"));
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->currentDrive, 'C');
    EXPECT_EQ(drives->currentDirectory, "\\PROGRA~1\\LONGSU~1\\GAMES");
}

TEST(DriveMapFromEnvironment, MatchesARootNamedThroughALink) {
    TempFolder folder;
    folder.makeFolder("real/sub");
    ASSERT_EQ(symlink("real", folder.at("link").c_str()), 0);
    std::optional<DriveMap> drives =
        driveMapFromEnvironment(blockOf({"RAKEN_DRIVE_E=" + folder.at("link")}), folder.at("real/sub"));
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->currentDrive, 'E');
    EXPECT_EQ(drives->currentDirectory, "\\SUB");
    EXPECT_EQ(rootOf(*drives, 'E'), folder.at("link"));
}

}  // namespace
}  // namespace platform
