// What the mastering tools never write, in images whose directory records are
// written byte by byte: several versions of a name, hidden and associated
// entries, a file in two extents, a size above 4 GiB, recorded GMT offsets,
// and "." and ".." records of their own.

#include "platform/disk/image_drive.h"
#include "platform/image/tests/drive_walk.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace platform::image {
namespace {

namespace flags = raken::tests::recordFlags;
using raken::tests::HandmadeDisc;
using raken::tests::RecordedTime;
using raken::tests::TempFolder;

// The last field counts quarter hours from GMT: 8 is +2:00, so 12:30 here is 10:30 UTC, 7200
// seconds before noon95.
constexpr RecordedTime plusTwoHours{95, 6, 15, 12, 30, 0, 8};
// -20 quarter hours are -5:00, held as the byte 236; 12:30 here is 17:30 UTC, 18000 seconds after
// noon95.
constexpr RecordedTime minusFiveHours{95, 6, 15, 12, 30, 0, static_cast<std::uint8_t>(-20)};
constexpr std::int64_t noon95 = 803219400;  // 1995-06-15 12:30:00 UTC
// The greatest multiple of 2048 that 32 bits hold, so a following extent starts at a whole sector
// of the file. Two of them make 8589930496 bytes.
constexpr std::uint32_t largestExtent = 0xfffff800;

std::string sectorOf(char fill, std::size_t size = 2048) { return std::string(size, fill); }

HandmadeDisc versionsDisc(bool withHugeFile) {
    HandmadeDisc disc;
    disc.volumeId = "VERSIONS";
    // A directory is given by its own sector, its parent's (the root is its own parent) and its
    // records: name, flags, first sector, size, and a time where it is not the default. All
    // versions of A.TXT have one size, and so have those of B.TXT, so only the bytes show which
    // version was taken. MULTI.DAT goes on in sector 41, not 40: reading straight on after its
    // first 2048 bytes would miss the second extent.
    disc.directories.push_back({20,
                                20,
                                {
                                    {"A.TXT;1", 0, 30, 11},
                                    {"A.TXT;2", 0, 31, 11},
                                    {"ASSOC.TXT;1", flags::associated, 32, 5},
                                    {"B.TXT;3", 0, 33, 5},
                                    {"B.TXT;1", 0, 34, 5},
                                    {"B.TXT;2", 0, 35, 5},
                                    {"DATA.TXT;1", flags::associated, 36, 9},
                                    {"DATA.TXT;1", 0, 37, 4},
                                    {"HID.TXT;1", flags::hidden, 38, 3},
                                    {"HIDDIR", flags::directory | flags::hidden, 22, 2048},
                                    {"MULTI.DAT;1", flags::moreExtents, 39, 2048},
                                    {"MULTI.DAT;1", 0, 41, 100},
                                    {"NOEXT.;1", 0, 42, 2, plusTwoHours},
                                    {"PLAIN", 0, 43, 2, minusFiveHours},
                                    {"SUB", flags::directory, 21, 2048},
                                }});
    if (withHugeFile) {
        auto& records = disc.directories[0].records;
        // Both extents start far beyond sector 45, the last one given data here, so the file has a
        // size but no bytes in the image.
        records.insert(records.begin() + 9, {{"HUGE.DAT;1", flags::moreExtents, 100000, largestExtent},
                                             {"HUGE.DAT;1", 0, 3000000, largestExtent}});
    }
    disc.directories.push_back({21, 20, {{"IN.TXT;1", 0, 44, 3}}});
    disc.directories.push_back({22, 20, {{"SECRET.TXT;1", 0, 45, 3}}});
    const char* contents[] = {"version one", "version two", "assoc", "third", "first",
                              "secnd",       "resource!",   "data",  "hid"};
    // Fills sectors 30 to 38 in the order of the records above; each text has the length its
    // record gives, such as 5 for "secnd".
    for (std::uint32_t i = 0; i < 9; ++i) disc.data.push_back({30 + i, contents[i]});
    disc.data.push_back({39, sectorOf('m')});
    disc.data.push_back({41, sectorOf('n', 100)});
    disc.data.push_back({42, "ne"});
    disc.data.push_back({43, "pl"});
    disc.data.push_back({44, "sub"});
    disc.data.push_back({45, "sec"});
    return disc;
}

struct Listed {
    std::string name;
    bool isDirectory;
    std::uint64_t size;
    std::int64_t recorded;
    std::string bytes;  // files: the whole file
};

// Reads each file with a single call for its whole size, so for MULTI.DAT one read has to cross
// from the first extent into the second. Opening by hostName works because every visible name in
// this root is a DOS name already.
std::vector<Listed> listedRoot(Drive& drive) {
    std::vector<Listed> listed;
    for (const DosDirectoryEntry& entry : drive.list({}).entries) {
        std::string bytes;
        // Leaves out HUGE.DAT, which would need a buffer of about 8 GiB; its bytes stay empty.
        if (!entry.isDirectory && entry.size < 100000) {
            FileOpening opened = drive.open({entry.hostName}, Access::read);
            EXPECT_EQ(opened.error, DosError::none) << entry.hostName;
            // The entry is dropped from the list, so the caller's comparison of the counts fails
            // too.
            if (!opened.file) continue;
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(entry.size));
            TransferResult read = opened.file->read(buffer);
            EXPECT_EQ(read.error, DosError::none) << entry.hostName;
            bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.count));
        }
        listed.push_back({entry.hostName, entry.isDirectory, entry.size, entry.modified, bytes});
    }
    return listed;
}

// The parameter says whether HUGE.DAT stands in the root, so the same expectations are checked
// with and without a file above 4 GiB among the records.
class HandmadeVersions : public testing::TestWithParam<bool> {};

TEST_P(HandmadeVersions, ListTheHighestVersionOfVisibleEntriesOnly) {
    bool withHugeFile = GetParam();
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(versionsDisc(withHugeFile)));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    ASSERT_EQ(drive->volume().error, DosError::none);
    EXPECT_EQ(drive->volume().label, std::optional<std::string>("VERSIONS"));
    // The associated and hidden entries are absent, "NOEXT.;1" loses its dot with its version, and
    // SUB shows size 0 though its record says 2048. MULTI.DAT adds up its extents: 2048 + 100 =
    // 2148.
    std::vector<Listed> expected{
        {"A.TXT", false, 11, noon95, "version two"},
        {"B.TXT", false, 5, noon95, "third"},
        {"DATA.TXT", false, 4, noon95, "data"},
        {"MULTI.DAT", false, 2148, noon95, sectorOf('m') + sectorOf('n', 100)},
        {"NOEXT", false, 2, noon95 - 2 * 3600, "ne"},
        {"PLAIN", false, 2, noon95 + 5 * 3600, "pl"},
        {"SUB", true, 0, noon95, ""},
    };
    // Goes between DATA.TXT and MULTI.DAT, as the lists are compared place by place. The product
    // needs 64 bits: in 32 it would wrap to 4294963200.
    if (withHugeFile) expected.insert(expected.begin() + 3, {"HUGE.DAT", false, 2ull * largestExtent, noon95, ""});
    std::vector<Listed> listed = listedRoot(*drive);
    // Ends the test on a different count, since the loop indexes both lists by the same number.
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listed[i].name, expected[i].name);
        EXPECT_EQ(listed[i].isDirectory, expected[i].isDirectory) << expected[i].name;
        EXPECT_EQ(listed[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(listed[i].recorded, expected[i].recorded) << expected[i].name;
        EXPECT_EQ(listed[i].bytes, expected[i].bytes) << expected[i].name;
    }
    DosDirectory sub = drive->list({"SUB"});
    ASSERT_EQ(sub.entries.size(), 1u);
    EXPECT_EQ(sub.entries[0].hostName, "IN.TXT");
}

TEST_P(HandmadeVersions, ReadAFileInTwoExtentsAcrossTheirJoin) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(versionsDisc(GetParam())));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    FileOpening multi = drive->open({"MULTI.DAT"}, Access::read);
    ASSERT_EQ(multi.error, DosError::none);
    std::string whole = sectorOf('m') + sectorOf('n', 100);
    // With 64 bytes asked for, 2000 gives 48 'm' and 16 'n', 2047 one 'm' and 63 'n', and 2100 the
    // last 48 bytes. 2148 is the end itself and 5000 lies beyond it: the seek succeeds and the
    // read gives nothing, without an error.
    for (std::uint64_t offset : {0ul, 1ul, 2000ul, 2047ul, 2048ul, 2100ul, 2147ul, 2148ul, 5000ul}) {
        std::vector<std::uint8_t> buffer(64);
        ASSERT_EQ(multi.file->seekTo(offset), DosError::none);
        TransferResult read = multi.file->read(buffer);
        EXPECT_EQ(read.error, DosError::none) << offset;
        // substr throws when the start lies beyond the string, as 5000 would.
        std::string expected = offset < whole.size() ? whole.substr(offset, 64) : "";
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.count)), expected)
            << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, HandmadeVersions, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithAFileAbove4GiB" : "WithinTheImage");
});

TEST(HandmadeHugeFile, IsReadAsAnUnreadableMediumWhereItsDataLiesBeyondTheImage) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(versionsDisc(true)));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    EXPECT_GT(drive->status({"HUGE.DAT"}).size, std::uint64_t{UINT32_MAX});
    FileOpening huge = drive->open({"HUGE.DAT"}, Access::read);
    // Opening succeeds although none of the data is there; the refusal comes with the read.
    ASSERT_EQ(huge.error, DosError::none);
    std::vector<std::uint8_t> buffer(4096);
    // Each read asks for 4096 bytes: from largestExtent - 10 it starts in the first extent and
    // reaches into the second, from largestExtent + 10 it starts in the second. At UINT64_MAX a
    // sum of offset and count would wrap to 4095, which must not pass for a place in the file.
    const struct {
        std::uint64_t offset;
        DosError error;
    } cases[] = {
        {0, DosError::unknownMedium},
        {largestExtent - 10, DosError::unknownMedium},
        {largestExtent + 10ull, DosError::unknownMedium},
        {2ull * largestExtent, DosError::none},  // the end of the file: nothing to read
        {UINT64_MAX, DosError::none},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(huge.file->seekTo(c.offset), DosError::none);
        TransferResult read = huge.file->read(buffer);
        EXPECT_EQ(read.error, c.error) << c.offset;
        EXPECT_EQ(read.count, 0u) << c.offset;
    }
}

// A folder's "." and ".." entries show the times of its own "." and ".."
// records, whatever its record in its parent or the root's record says.
TEST(HandmadeDotRecords, GiveTheTimesOfTheFoldersOwnRecords) {
    HandmadeDisc disc;
    disc.directories.push_back({20, 20, {{"SUB", flags::directory, 21, 2048}}});
    disc.directories.push_back({21, 20, {{"IN.TXT;1", 0, 30, 2}}});
    // Each record that could supply a time has its own: 1990 in the root's ".", 1996 in SUB's ".",
    // 1997 in SUB's "..", and the default of 1995 in SUB's record in the root. A time taken from
    // the wrong record therefore shows.
    disc.directories[0].selfRecorded = RecordedTime{90, 1, 1, 0, 0, 0, 0};
    disc.directories[1].selfRecorded = RecordedTime{96, 2, 2, 0, 0, 0, 0};
    disc.directories[1].parentRecorded = RecordedTime{97, 3, 3, 0, 0, 0, 0};
    disc.data.push_back({30, "in"});
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(disc));
    std::unique_ptr<Drive> drive = makeImageDrive(folder.at("disc.iso"));
    DosDirectory sub = drive->list({"SUB"});
    ASSERT_EQ(sub.error, DosError::none);
    EXPECT_EQ(sub.selfModified, std::optional<std::time_t>(823219200));    // 1996-02-02
    EXPECT_EQ(sub.parentModified, std::optional<std::time_t>(857347200));  // 1997-03-03
    EXPECT_EQ(drive->status({"SUB"}).modified, noon95);                    // its record in the root
    // The root's record in the volume descriptor, not its own "." record (1990).
    EXPECT_EQ(drive->status({}).modified, noon95);
}

}  // namespace
}  // namespace platform::image
