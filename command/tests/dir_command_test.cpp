// DIR run through the real COMMAND.COM on folders mapped as drives, its
// listing checked line by line against the layout the programs read.

#include "command/tests/run_command_com.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace command::tests {
namespace {

// 1995-03-15 14:30:00 UTC and 1995-03-16 09:05:00 UTC.
constexpr long long fileTime = 795277800;
// Differs from fileTime so that the "." line, which shows the listed folder's own time, can be
// told from the ".." line, which shows its parent's.
constexpr long long folderTime = 795344700;

// The rules by which the programs read a listing line.
bool isEntryLine(const std::string& line) { return !line.empty() && line[0] != ' ' && line[0] != '.'; }

// Builds E:\GAMES with six files of known size and one subfolder, and gives them fixed times, so
// that the tests can compare whole lines of a listing.
class DirListing : public ::testing::Test {
protected:
    Drives drives;

    void SetUp() override {
        const std::vector<std::pair<std::string, std::size_t>> files{
            {"GAMES/CHESS12.ZIP", 123456},
            {"GAMES/readme.txt", 10},
            {"GAMES/A Long File Name.zip", 2000},
            {"GAMES/NOEXT", 0},
            {"GAMES/ONE.C", 1},
            {"GAMES/TWO.HP", 22},
        };
        for (const auto& [name, size] : files) {
            drives.top.write("e/" + name, std::string(size, 'x'));
            // Has to follow the write, which sets the modification time to the present.
            setModified(drives.top.at("e/" + name), fileTime);
        }
        drives.top.makeFolder("e/GAMES/SUB");
        setModified(drives.top.at("e/GAMES/SUB"), fileTime);
        // The folder times come last: making a file or folder changes the time of the folder that
        // holds it, so a time set earlier would be lost.
        setModified(drives.top.at("e/GAMES"), folderTime);
        setModified(drives.e(), fileTime);
    }
};

TEST_F(DirListing, FolderListingFollowsTheLayoutLineByLine) {
    ChildRun run = drives.run("DIR E:\\GAMES >GAMES.DIR");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    std::vector<std::string> lines = dosLines(drives.top.read("c/GAMES.DIR"));
    // Four heading lines, nine entries and two totals make 15. This is an ASSERT because the
    // checks below index into the lines.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], " Volume in drive E has no label");
    // The serial number's digits are not compared, only its shape: 25 characters of text and nine
    // for the number make 34, with the dash after four digits, at index 25 + 4 = 29.
    EXPECT_EQ(lines[1].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(lines[1].size(), 34u);
    EXPECT_EQ(lines[1][29], '-');
    EXPECT_EQ(lines[2], " Directory of E:\\GAMES");
    EXPECT_EQ(lines[3], "");
    // The dot entries come first, then the rest by name, with folders among the files. A long name
    // appears under its short form, ALONGF~1 ZIP, and lower case turns into capitals, so
    // readme.txt is listed as README TXT.
    const std::vector<std::string> entries{
        ".            <DIR>     03-16-95   9:05a", "..           <DIR>     03-15-95   2:30p",
        "ALONGF~1 ZIP      2000 03-15-95   2:30p", "CHESS12  ZIP    123456 03-15-95   2:30p",
        "NOEXT                0 03-15-95   2:30p", "ONE      C           1 03-15-95   2:30p",
        "README   TXT        10 03-15-95   2:30p", "SUB          <DIR>     03-15-95   2:30p",
        "TWO      HP         22 03-15-95   2:30p",
    };
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(lines[4 + i], entries[i]) << "line " << 5 + i;
    // The sum is 123456 + 10 + 2000 + 0 + 1 + 22 = 125489. SUB and the dot entries are not counted
    // as files.
    EXPECT_EQ(lines[13], "        6 file(s)     125489 bytes");
    // The free space depends on the host disk, so only the words after the number are fixed.
    EXPECT_EQ(lines[14].substr(lines[14].size() - 11), " bytes free");
    // The free count ends in the column of the byte count.
    EXPECT_EQ(lines[14].size() - 12, lines[13].find_last_of("0123456789"));

    // What the programs make of it: headings, totals and "." entries are passed over,
    // and each entry line carries its 8.3 name in its first 12 characters.
    std::vector<std::string> prefixes;
    for (const std::string& line : lines) {
        if (isEntryLine(line)) prefixes.push_back(line.substr(0, 12));
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"ALONGF~1 ZIP", "CHESS12  ZIP", "NOEXT       ", "ONE      C  ",
                                                  "README   TXT", "SUB         ", "TWO      HP "}));
}

TEST_F(DirListing, EntriesComeInTheOrderOfBlankFilledFields) {
    // Base and extension are compared as fields filled up with blanks. A blank sorts before "-"
    // and "-" before a letter, which gives AB, AB-C, ABC. Comparing the plain names would put
    // AB-C.ZIP before AB.ZIP, because "-" sorts before the dot. The names are written here in
    // another order than the listing must have.
    for (std::string name : {"AB-C.ZIP", "AB.ZIP", "ABC.ZIP", "X-.A", "X.ZIP", "X.AB", "X.A"}) {
        drives.top.write("e/ORDER/" + name, "");
    }
    ChildRun run = drives.run("DIR E:\\ORDER >ORDER.DIR");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> prefixes;
    for (const std::string& line : dosLines(drives.top.read("c/ORDER.DIR"))) {
        if (isEntryLine(line)) prefixes.push_back(line.substr(0, 12));
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"AB       ZIP", "AB-C     ZIP", "ABC      ZIP", "X        A  ",
                                                  "X        AB ", "X        ZIP", "X-       A  "}));
}

TEST_F(DirListing, RootHasNoDotEntriesAndTheBareDriveListsItsRoot) {
    for (const char* command : {"DIR E:", "DIR E:\\", "dir e:\\"}) {
        ChildRun run = drives.run(command);
        EXPECT_EQ(run.status, 0) << command << run.err;
        std::vector<std::string> lines = dosLines(run.out);
        // Four heading lines, the one entry GAMES and two totals; dot entries would make it nine.
        // GAMES is a folder, so the totals stay at 0 files.
        ASSERT_EQ(lines.size(), 7u) << command;
        EXPECT_EQ(lines[2], " Directory of E:\\");
        EXPECT_EQ(lines[4], "GAMES        <DIR>     03-16-95   9:05a");
        EXPECT_EQ(lines[5], "        0 file(s)          0 bytes");
    }
}

TEST_F(DirListing, WithoutAPathListsTheCurrentDirectory) {
    drives.top.write("c/work/notes.txt", "abc");
    // The child starts in this subfolder of drive C's host folder, which must become the current
    // directory C:\WORK.
    ChildRun run = runCommandCom(
        {.arguments = {"/C", "DIR"}, .environment = drives.environment(), .workingDirectory = drives.top.at("c/work")});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = dosLines(run.out);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], " Volume in drive C has no label");
    EXPECT_EQ(lines[2], " Directory of C:\\WORK");
    // The first 22 characters hold the name (8), a blank, the extension (3) and the size (10). The
    // rest is left out because the file carries the time at which the test wrote it.
    EXPECT_EQ(lines[6].substr(0, 22), "NOTES    TXT         3");
}

TEST_F(DirListing, PatternsAndSingleFilesListOnlyWhatTheyName) {
    struct Case {
        std::string command;
        std::vector<std::string> prefixes;
        // Whether the "." and ".." lines must appear. The pattern *.* includes them; *.ZIP, ?NE.?
        // and the single names do not.
        bool dotEntries;
    };
    // The pattern *.* also takes names without an extension, here NOEXT and SUB. The long file
    // name is reached through its short form, in either letter case.
    const std::vector<Case> cases{
        {"DIR E:\\GAMES\\*.ZIP", {"ALONGF~1 ZIP", "CHESS12  ZIP"}, false},
        {"DIR E:\\GAMES\\*.*",
         {"ALONGF~1 ZIP", "CHESS12  ZIP", "NOEXT       ", "ONE      C  ", "README   TXT", "SUB         ",
          "TWO      HP "},
         true},
        {"DIR E:\\GAMES\\?NE.?", {"ONE      C  "}, false},
        {"DIR E:\\GAMES\\readme.txt", {"README   TXT"}, false},
        {"DIR E:\\GAMES\\alongf~1.zip", {"ALONGF~1 ZIP"}, false},
    };
    for (const Case& c : cases) {
        ChildRun run = drives.run(c.command);
        EXPECT_EQ(run.status, 0) << c.command << run.err;
        std::vector<std::string> lines = dosLines(run.out);
        ASSERT_GE(lines.size(), 4u);
        // The heading names the folder that is searched, without the pattern or file name.
        EXPECT_EQ(lines[2], " Directory of E:\\GAMES") << c.command;
        std::vector<std::string> prefixes;
        bool dots = false;
        for (const std::string& line : lines) {
            if (isEntryLine(line)) prefixes.push_back(line.substr(0, 12));
            // isEntryLine passes over the dot entries, so they are looked for separately.
            if (!line.empty() && line[0] == '.') dots = true;
        }
        EXPECT_EQ(prefixes, c.prefixes) << c.command;
        EXPECT_EQ(dots, c.dotEntries) << c.command;
    }
}

TEST_F(DirListing, EmptySubdirectoryShowsItsDotEntries) {
    drives.top.makeFolder("e/EMPTY");
    ChildRun run = drives.run("DIR E:\\EMPTY");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = dosLines(run.out);
    // Four heading lines, two dot entries and two totals. The dot entries are compared only up to
    // <DIR>, because the times of the new folder and its parent are not set to a known value here.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].substr(0, 18), ".            <DIR>");
    EXPECT_EQ(lines[5].substr(0, 18), "..           <DIR>");
    EXPECT_EQ(lines[6], "        0 file(s)          0 bytes");
}

TEST_F(DirListing, ManyFilesAreAllListed) {
    // The numbers have no leading zeros, so the name order is not the order of counting: F10 comes
    // before F2. F0 still comes first, since a blank sorts before a digit.
    for (int i = 0; i < 1500; ++i) drives.top.write("e/MANY/F" + std::to_string(i) + ".DAT", "");
    ChildRun run = drives.run("DIR E:\\MANY >MANY.DIR");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = dosLines(drives.top.read("c/MANY.DIR"));
    ASSERT_EQ(lines.size(), 4u + 2u + 1500u + 2u);
    EXPECT_EQ(lines[6].substr(0, 12), "F0       DAT");
    // The entries start at index 6, after four heading lines and two dot entries, so the first
    // total is at 6 + 1500 = 1506.
    EXPECT_EQ(lines[1506], "     1500 file(s)          0 bytes");
}

// A host file dated before 1980 or after 2107 shows the nearest date DOS can
// hold; the dates it can hold, right up to its ends, stay as they are.
TEST_F(DirListing, DatesDosCannotHoldShowTheNearestItCan) {
    // The times lie on both sides of each limit: one second before 1980 and its first second, the
    // last second of 2107 and one second later. The negative value checks that a time before 1970
    // is not taken for a large positive one.
    const std::vector<std::pair<std::string, long long>> dated{
        {"OLD/Y1975.TXT", 157766400},      // 1975-01-01 00:00 UTC
        {"OLD/Y1979.TXT", 315532799},      // 1979-12-31 23:59:59
        {"OLD/Y1980.TXT", 315532800},      // 1980-01-01 00:00
        {"OLD/Y2107.TXT", 4354819199},     // 2107-12-31 23:59:59
        {"OLD/Y2108.TXT", 4354819200},     // 2108-01-01 00:00
        {"OLD/Y1960.TXT", -315619200},     // 1960-01-01, before the host's epoch
    };
    for (const auto& [name, seconds] : dated) {
        drives.top.write("e/" + name, "x");
        setModified(drives.top.at("e/" + name), seconds);
    }
    // The pattern keeps the dot entries out, so the six files start at index 4 and the listing has
    // 4 + 6 + 2 = 12 lines.
    ChildRun run = drives.run("DIR E:\\OLD\\*.TXT");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = dosLines(run.out);
    ASSERT_EQ(lines.size(), 12u);
    // The lines follow the names, so Y1960 is first although it was written last. A date that is
    // too early becomes the first minute of 1980 as a whole, time of day included.
    EXPECT_EQ(lines[4], "Y1960    TXT         1 01-01-80  12:00a");
    EXPECT_EQ(lines[5], "Y1975    TXT         1 01-01-80  12:00a");
    EXPECT_EQ(lines[6], "Y1979    TXT         1 01-01-80  12:00a");
    EXPECT_EQ(lines[7], "Y1980    TXT         1 01-01-80  12:00a");
    EXPECT_EQ(lines[8], "Y2107    TXT         1 12-31-07  11:59p");
    // Too late a date becomes the last minute of 2107, whose year shows as 07. The line has no
    // seconds, so it equals the one for Y2107 apart from the name.
    EXPECT_EQ(lines[9], "Y2108    TXT         1 12-31-07  11:59p");
}

// A folder large enough that its entries are looked at on several threads:
// every line where the one-thread listing would have it, with its own size
// and time.
TEST_F(DirListing, ALargeFolderListsEachEntryInOrderWithItsOwnSizeAndTime) {
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i) {
        char name[32];
        // The files are made in falling name order, F4999 first, so a listing in the order of
        // creation would fail.
        std::snprintf(name, sizeof name, "e/LARGE/F%04d.DAT", count - 1 - i);
        drives.top.write(name, std::string(static_cast<std::size_t>(i % 100), 'x'));
        // The step of 3661 seconds is one hour, one minute and one second, so files that follow
        // each other differ in both hour and minute. A size or time placed on a neighbour's line
        // would therefore show.
        setModified(drives.top.at(name), fileTime + i * 3661LL);
    }
    ChildRun run = drives.run("DIR E:\\LARGE >LARGE.DIR");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = dosLines(drives.top.read("c/LARGE.DIR"));
    ASSERT_EQ(lines.size(), 4u + 2u + count + 2u);
    for (int k = 0; k < count; ++k) {
        const int i = count - 1 - k;  // the file written i-th is listed k-th
        const std::time_t when = static_cast<std::time_t>(fileTime + i * 3661LL);
        std::tm utc{};
        // The expected times are worked out in UTC, so they match only if the child takes UTC as
        // its local time.
        gmtime_r(&when, &utc);
        char expected[64];
        // The twelve-hour clock has no hour 0: hours 0 and 12 both print as 12, told apart by a
        // and p, and hour 13 prints as 1 with p.
        std::snprintf(expected, sizeof expected, "F%04d    DAT%10d %02d-%02d-%02d  %2d:%02d%c", k, i % 100,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_year % 100, utc.tm_hour % 12 == 0 ? 12 : utc.tm_hour % 12,
                      utc.tm_min, utc.tm_hour < 12 ? 'a' : 'p');
        // An ASSERT, so that one misplaced entry does not report thousands of lines after it.
        ASSERT_EQ(lines[static_cast<std::size_t>(6 + k)], expected) << k;
    }
    std::uint64_t bytes = 0;
    // The sizes run from 0 to 99 fifty times over, so the sum is 50 * 4950 = 247500.
    for (int i = 0; i < count; ++i) bytes += static_cast<std::uint64_t>(i % 100);
    char total[64];
    std::snprintf(total, sizeof total, "%9d file(s) %10llu bytes", count, static_cast<unsigned long long>(bytes));
    EXPECT_EQ(lines[static_cast<std::size_t>(6 + count)], total);
}

}  // namespace
}  // namespace command::tests
