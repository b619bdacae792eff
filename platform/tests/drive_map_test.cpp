// The drive map made from the environment block: roots made absolute, the
// current drive the longest match by whole path components, the current
// directory in DOS form with aliases, a start folder that no drive holds, and
// the roots a parent handed over taken instead of the mapped paths.

#include "platform/disk/drive_map.h"
#include "platform/disk/handed_drives.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

// Feeds handmade environment blocks and a start folder to driveMapFromEnvironment, then checks the
// roots, current drive, current directory and opened roots of the DriveMap that comes back.
// RAKEN_DRIVE_ entries map a letter to a host path; RAKEN_OPENED_ entries describe a descriptor
// already open on such a root. The last test plays parent and child in one process: it must open
// the roots first, re-point the links next, and only then build the map, or the two sources of a
// root would not differ.
EnvironmentBlock blockOf(std::vector<std::string> entries) { return EnvironmentBlock{std::move(entries)}; }

// The letter must be 'A' to 'Z', as it is used as an index without a check. A letter with no drive
// gives an empty string.
std::string rootOf(const DriveMap& drives, char letter) { return drives.roots[static_cast<std::size_t>(letter - 'A')]; }

struct MatchCase {
    std::vector<std::string> roots;  // "L=relative folder"
    std::string start;               // relative folder
    // Empty when the start folder lies under no root; then no map is returned at all and
    // currentDirectory is not compared.
    std::optional<char> drive;
    std::string currentDirectory;
};

TEST(DriveMapFromEnvironment, TakesTheLongestMatchByWholeComponents) {
    TempFolder folder;
    folder.makeFolder("a/b/c");
    folder.makeFolder("a/bc");
    folder.makeFolder("other");
    // "a/b" is a prefix of "a/bc" as text but not by components, so the start folder falls to D,
    // or to no drive when C stands alone. With Z and C on the same folder the match is equally
    // long and C wins, although Z is listed first. A trailing slash on a root changes nothing.
    const MatchCase cases[] = {
        {{"C=", "D=a"}, "a/b/c", 'D', "\\B\\C"}, {{"C=", "D=a", "E=a/b"}, "a/b/c", 'E', "\\C"},
        {{"C=a/b", "D=a"}, "a/bc", 'D', "\\BC"}, {{"C=a/b"}, "a/bc", std::nullopt, ""},
        {{"C=other"}, "a", std::nullopt, ""},    {{"C=a/b/c"}, "a/b/c", 'C', "\\"},
        {{"Z=a", "C=a"}, "a/b", 'C', "\\B"},     {{"C=a/b/"}, "a/b/c", 'C', "\\C"},
    };
    for (const MatchCase& c : cases) {
        std::vector<std::string> entries;
        for (const std::string& root : c.roots) {
            // The first two characters are the letter and '=', the rest is the folder: "D=a"
            // becomes RAKEN_DRIVE_D= with the temporary folder and "/a" behind it. An empty rest
            // maps the temporary folder itself.
            entries.push_back("RAKEN_DRIVE_" + root.substr(0, 2) + folder.path() + "/" + root.substr(2));
        }
        std::optional<DriveMap> drives = driveMapFromEnvironment(blockOf(entries), folder.at(c.start));
        // Stops the test on a mismatch, so that past the next line both the map and the expected
        // drive are known to hold a value.
        ASSERT_EQ(drives.has_value(), c.drive.has_value()) << c.start;
        if (!drives) continue;
        EXPECT_EQ(drives->currentDrive, *c.drive) << c.start;
        EXPECT_EQ(drives->currentDirectory, c.currentDirectory) << c.start;
    }
}

TEST(DriveMapFromEnvironment, StoresRootsAbsoluteWithoutATrailingSlash) {
    TempFolder folder;
    folder.makeFolder("media/cdrom");
    // A relative root is resolved against the start folder, the second argument, and "." and ".."
    // are folded away. "/" is the one root that keeps its slash, since nothing would be left
    // without it.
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
    // C and the first F are the only entries to be taken. The others fail in turn on a small
    // letter, an empty value, a letter already mapped, two letters in place of one, and a prefix
    // that does not start the entry.
    std::optional<DriveMap> drives = driveMapFromEnvironment(
        blockOf({"RAKEN_DRIVE_C=" + folder.path(), "RAKEN_DRIVE_d=" + folder.path(),
                 "RAKEN_DRIVE_E=", "RAKEN_DRIVE_F=" + folder.at("first"), "RAKEN_DRIVE_F=" + folder.at("second"),
                 "RAKEN_DRIVE_GH=" + folder.path(), "XRAKEN_DRIVE_H=" + folder.path()}),
        folder.path());
    ASSERT_TRUE(drives);
    // Goes over the whole alphabet, so an entry taken under a wrong letter is caught too, for
    // instance "GH" read as G.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string expected = letter == 'C' ? folder.path() : letter == 'F' ? folder.at("first") : "";
        EXPECT_EQ(rootOf(*drives, letter), expected) << letter;
    }
}

TEST(DriveMapFromEnvironment, GivesTheCurrentDirectoryUnderItsDosNamesAndAliases) {
    TempFolder folder;
    folder.makeFolder("Program Files/Long Sub Folder/games");
    // Shares the stem PROGRA with the folder above. The shorter name sorts first and keeps ~1, so
    // the expected path holds only if the aliases come from the naming of the whole parent folder.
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
    // The root is named through the link and the start folder by its real path, so comparing the
    // texts would find no match. The links must be resolved for matching, while the stored root
    // keeps the path as it was given.
    std::optional<DriveMap> drives =
        driveMapFromEnvironment(blockOf({"RAKEN_DRIVE_E=" + folder.at("link")}), folder.at("real/sub"));
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->currentDrive, 'E');
    EXPECT_EQ(drives->currentDirectory, "\\SUB");
    EXPECT_EQ(rootOf(*drives, 'E'), folder.at("link"));
}

// The entry a parent writes for a descriptor it opened (handed_drives.h).
std::string handedEntry(char letter, int descriptor, std::optional<std::uint64_t> trackStart = std::nullopt) {
    // A track start is passed for a disc image and left empty for a folder.
    std::optional<std::string> entry = handedDriveEntry(letter, {descriptor, trackStart});
    EXPECT_TRUE(entry);
    return entry.value_or("");
}

struct stat statusOf(const std::string& path) {
    // stat follows links, so the device and inode are those of the target.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// A link re-pointed after the parent opened its target: the child's drive is
// the parent's folder or image, taken over from the descriptor it inherited;
// an entry whose descriptor is open on another file, or none at all, leaves
// the child to open the mapped path as it stands.
TEST(DriveMapFromEnvironment, TakesTheRootsAParentHandedOverInsteadOfTheMappedPaths) {
    TempFolder folder;
    folder.makeFolder("first");
    folder.makeFolder("second");
    folder.makeFolder("work");
    raken::tests::HandmadeDisc disc;
    disc.directories.push_back({20, 20, {}});
    folder.write("first.iso", raken::tests::handmadeIsoBytes(disc));
    // Both images hold the same bytes, so only the inode can tell which of them a drive was opened
    // on.
    folder.write("second.iso", raken::tests::handmadeIsoBytes(disc));
    ASSERT_EQ(::symlink(folder.at("first").c_str(), folder.at("disc").c_str()), 0);
    ASSERT_EQ(::symlink(folder.at("first.iso").c_str(), folder.at("image").c_str()), 0);
    // Opened through the link while it still leads to "first"; the descriptor stays on that folder
    // wherever the link points later.
    int openedFolder = ::open(folder.at("disc").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int openedImage = ::open(folder.at("image").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(openedFolder, 0);
    ASSERT_GE(openedImage, 0);
    // The parent's folder descriptor is passed on without close-on-exec.
    ASSERT_EQ(::fcntl(openedFolder, F_SETFD, 0), 0);
    // symlink does not replace an existing name, so each link is removed before it is made again.
    ASSERT_EQ(::unlink(folder.at("disc").c_str()), 0);
    ASSERT_EQ(::symlink(folder.at("second").c_str(), folder.at("disc").c_str()), 0);
    ASSERT_EQ(::unlink(folder.at("image").c_str()), 0);
    ASSERT_EQ(::symlink(folder.at("second.iso").c_str(), folder.at("image").c_str()), 0);

    // The mapped paths now lead to "second" and "second.iso". This list is used again below
    // without the handed entries, to show what the child opens by itself.
    std::vector<std::string> mapped{"RAKEN_DRIVE_C=" + folder.at("work"), "RAKEN_DRIVE_E=" + folder.at("disc"),
                                    "RAKEN_DRIVE_F=" + folder.at("image")};
    std::vector<std::string> handed = mapped;
    handed.push_back(handedEntry('E', openedFolder));
    handed.push_back(handedEntry('F', openedImage, 0));
    std::optional<DriveMap> drives = driveMapFromEnvironment(blockOf(handed), folder.at("work"));
    ASSERT_TRUE(drives);
    const OpenedRoot& e = *drives->opened['E' - 'A'];
    EXPECT_EQ(e.kind, DriveKind::folder);
    // The same descriptor number, so the inherited descriptor itself is taken over and not a
    // duplicate of it.
    EXPECT_EQ(e.sealed.descriptor.get(), openedFolder);
    EXPECT_EQ(e.sealed.realPath, folder.at("first"));
    EXPECT_EQ(::fcntl(openedFolder, F_GETFD), FD_CLOEXEC) << "passed on to no further child";
    const OpenedRoot& f = *drives->opened['F' - 'A'];
    EXPECT_EQ(f.kind, DriveKind::discImage);
    ASSERT_NE(f.image, nullptr);
    // The inode of "first.iso" although the mapped path leads to "second.iso" by now: the image
    // was reached through the descriptor.
    EXPECT_EQ(f.image->inode, static_cast<std::uint64_t>(statusOf(folder.at("first.iso")).st_ino));
    EXPECT_EQ(f.trackStart, std::optional<std::uint64_t>(0));

    // Entries that name another file, or are malformed, or none: the paths as they stand now.
    struct stat second = statusOf(folder.at("second"));
    int other = ::open(folder.at("work").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The values are descriptor, device and inode. In the second row the device and inode fit the
    // folder the path leads to, but the descriptor is open on "work", so agreement with the path
    // alone must not be enough. The later rows give a descriptor number not expected to be open, a
    // device that is no number, and an empty value.
    const std::vector<std::vector<std::string>> strangers{
        {},
        {"RAKEN_OPENED_E=" + std::to_string(other) + ":" + std::to_string(second.st_dev) + ":" +
         std::to_string(second.st_ino)},
        {"RAKEN_OPENED_E=999:1:2"},
        {"RAKEN_OPENED_E=" + std::to_string(other) + ":x:2"},
        {"RAKEN_OPENED_E="},
    };
    for (const std::vector<std::string>& extra : strangers) {
        std::vector<std::string> entries = mapped;
        entries.insert(entries.end(), extra.begin(), extra.end());
        std::optional<DriveMap> fresh = driveMapFromEnvironment(blockOf(entries), folder.at("work"));
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->opened['E' - 'A']->sealed.realPath, folder.at("second")) << (extra.empty() ? "" : extra[0]);
        // The stranger's descriptor must not be taken over; it stays with the test, which closes
        // it after the loop.
        EXPECT_NE(fresh->opened['E' - 'A']->sealed.descriptor.get(), other);
        // No row hands over anything for F, so its image is opened from the mapped path each time.
        EXPECT_EQ(fresh->opened['F' - 'A']->image->inode,
                  static_cast<std::uint64_t>(statusOf(folder.at("second.iso")).st_ino));
    }
    ::close(other);
}

}  // namespace
}  // namespace platform
