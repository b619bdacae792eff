// The folder drive's lookup below a host root, on real temporary folders:
// how often each folder on the way is read, and that it follows only names
// that stay in their folder. What a DOS path finds is checked through the
// disk (host_disk_test.cpp).

#include "platform/disk/host_folders.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

using raken::tests::TempFolder;

class FindOnHost : public ::testing::Test {
protected:
    FindOnHost() { folder.write("a/b/c/d/file.txt", "f"); }

    TempFolder folder;
};

TEST_F(FindOnHost, ReadsEachFolderOnThePathOnce) {
    std::map<std::string, int> reads;
    FolderReader counting = [&](const std::string& relative) {
        ++reads[relative];
        return std::make_shared<const DosDirectory>(readDosDirectory(folder.at(relative)));
    };
    HostPath found = findOnHost({"A", "B", "C", "D", "FILE.TXT"}, counting);
    ASSERT_EQ(found.error, DosError::none);
    EXPECT_EQ(found.path, "a/b/c/d/file.txt");
    std::map<std::string, int> expected = {
        {"", 1}, {"a", 1}, {"a/b", 1}, {"a/b/c", 1}, {"a/b/c/d", 1},
    };
    EXPECT_EQ(reads, expected);

    reads.clear();
    found = findOnHost({"A", "B", "MISSING", "FILE.TXT"}, counting);
    EXPECT_EQ(found.error, DosError::pathNotFound);
    EXPECT_EQ(reads, (std::map<std::string, int>{{"", 1}, {"a", 1}, {"a/b", 1}}));
}

TEST_F(FindOnHost, FollowsOnlyNamesTheFolderReaderGaveThatStayInTheFolder) {
    // A reader that hands out an entry whose host name would climb out (in
    // DIR order, as every folder reader gives them).
    FolderReader hostile = [](const std::string&) {
        DosDirectory listing;
        DosDirectoryEntry climbing;
        climbing.hostName = "..";
        climbing.base = "UP";
        climbing.isDirectory = true;
        DosDirectoryEntry slashed = climbing;
        slashed.hostName = "../etc";
        slashed.base = "ETC";
        listing.entries = {slashed, climbing};
        return std::make_shared<const DosDirectory>(listing);
    };
    EXPECT_EQ(findOnHost({"UP", "X"}, hostile).error, DosError::pathNotFound);
    EXPECT_EQ(findOnHost({"ETC", "X"}, hostile).error, DosError::pathNotFound);
    HostPath last = findOnHost({"UP"}, hostile);
    EXPECT_EQ(last.error, DosError::fileNotFound);
    EXPECT_EQ(last.path, "UP");
}

}  // namespace
}  // namespace platform
