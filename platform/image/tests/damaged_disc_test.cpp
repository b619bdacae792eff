// Images as they come from anywhere: empty, no image at all, cut short,
// records pointing past the end, folders that loop, cue sheets naming a BIN
// that is missing or short, and folders beyond the reading limits. Each gives
// its refusal for the whole drive or for the folders it damages, and what
// could be read stays usable.

#include "platform/disk/image_drive.h"
#include "platform/image/tests/drive_walk.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace platform::image {
namespace {

namespace flags = raken::tests::recordFlags;
using raken::tests::HandmadeDirectory;
using raken::tests::HandmadeDisc;
using raken::tests::RawMode;
using raken::tests::TempFolder;

// Each folder's refusal and each file's first bytes (or the refusal of
// reading it), by path from the root.
struct Outcome {
    // Set when the drive as a whole is refused; both maps are then empty, because outcomeOf
    // returns before walking it.
    DosError whole = DosError::none;
    // The root's key is the empty path.
    std::map<std::string, DosError> folders;
    std::map<std::string, std::string> files;  // the bytes, or "error N"
};

// Opens the image as a drive and flattens the walk into two maps, so that a case can compare
// everything the drive shows with one expected Outcome. An entry too many fails the comparison
// just as a missing one does.
Outcome outcomeOf(const std::string& path, const ReadLimits& limits = {}) {
    std::unique_ptr<Drive> drive = makeImageDrive(path, limits);
    Outcome outcome;
    outcome.whole = drive->volume().error;
    if (outcome.whole != DosError::none) return outcome;
    for (const auto& [walkedPath, entry] : walkDrive(*drive)) {
        if (entry.isDirectory) {
            outcome.folders[walkedPath] = entry.error;
        } else {
            // On a refused read this holds the text of the error, which is what `unreadable` is
            // compared with.
            outcome.files[walkedPath] = entry.bytes;
        }
    }
    return outcome;
}

// What a file's entry holds when its read is refused with unknownMedium.
const std::string unreadable = errorText(DosError::unknownMedium);

// A root holding a good file, a good folder and whatever the case adds.
HandmadeDisc discWith(std::vector<raken::tests::HandmadeRecord> more, std::vector<HandmadeDirectory> folders = {}) {
    HandmadeDisc disc;
    // A record gives name, flags, first sector and size in bytes. The cases rely on this plan:
    // root at sector 20, OK at 21, file data at 40 and 41, and sector 22 free for a folder of
    // their own.
    std::vector<raken::tests::HandmadeRecord> root{{"GOOD.TXT;1", 0, 40, 4}, {"OK", flags::directory, 21, 2048}};
    root.insert(root.end(), more.begin(), more.end());
    // A directory gives its own sector, its parent's sector and its records. The root is its own
    // parent, hence 20 twice.
    disc.directories.push_back({20, 20, root});
    disc.directories.push_back({21, 20, {{"IN.TXT;1", 0, 41, 2}}});
    disc.directories.insert(disc.directories.end(), folders.begin(), folders.end());
    // Four bytes, matching the size in GOOD.TXT's record; the two must be changed together.
    disc.data.push_back({40, "good"});
    disc.data.push_back({41, "in"});
    return disc;
}

// One disc, how much of it is kept, and what must still be readable. cutAt counts bytes of the
// cooked image; the test works out the matching cut for the raw one.
struct DamageCase {
    const char* name;
    HandmadeDisc disc;
    std::size_t cutAt = 0;  // bytes kept; 0 for all
    Outcome expected;
    ReadLimits limits = {};
};

// Starts from what every disc of discWith shows when sound, then lays the case's own entries over
// it.
Outcome goodPartsAnd(std::map<std::string, DosError> folders, std::map<std::string, std::string> files) {
    Outcome outcome;
    outcome.folders = {{"", DosError::none}, {"OK", DosError::none}};
    outcome.files = {{"GOOD.TXT", "good"}, {"OK/IN.TXT", "in"}};
    // Assignment replaces an entry already there, so a case can turn a good part into a refused
    // one: {"OK/IN.TXT", unreadable} takes the place of "in". An insert would keep the old value.
    for (auto& [path, error] : folders) outcome.folders[path] = error;
    for (auto& [path, bytes] : files) outcome.files[path] = bytes;
    return outcome;
}

// A chain of folders D1/D2/... below the root, `depth` deep.
HandmadeDisc deepDisc(std::uint32_t depth) {
    // Level n lies at sector 30 + n - 1, so D1 is at 30 and a depth of 5 ends at 34. A depth above
    // 10 would put a folder on sector 40, where GOOD.TXT has its data.
    HandmadeDisc disc = discWith({{"D1", flags::directory, 30, 2048}});
    for (std::uint32_t level = 1; level <= depth; ++level) {
        std::vector<raken::tests::HandmadeRecord> records;
        // The deepest folder gets no subfolder and stays empty.
        if (level < depth) records.push_back({"D" + std::to_string(level + 1), flags::directory, 30 + level, 2048});
        // The parent of D1 is the root at 20; the parent of any other level is the sector before
        // its own.
        disc.directories.push_back({30 + level - 1, level == 1 ? 20 : 30 + level - 2, records});
    }
    return disc;
}

std::vector<DamageCase> damageCases() {
    std::vector<DamageCase> cases;
    // The undamaged disc is the control: if it fails, the other results say nothing about damage.
    cases.push_back({"Sound", discWith({}), 0, goodPartsAnd({}, {})});
    cases.push_back({"FolderPastTheEnd", discWith({{"FAR", flags::directory, 5000, 2048}}), 0,
                     goodPartsAnd({{"FAR", DosError::unknownMedium}}, {})});
    // The folder starts inside the image, at sector 41, but its eight sectors would run through
    // 48. It is refused whole, not read as far as it goes.
    cases.push_back({"FolderRunningPastTheEnd", discWith({{"LONG", flags::directory, 41, 8 * 2048}}), 0,
                     goodPartsAnd({{"LONG", DosError::unknownMedium}}, {})});
    cases.push_back(
        {"FilePastTheEnd", discWith({{"FAR.TXT;1", 0, 5000, 10}}), 0, goodPartsAnd({}, {{"FAR.TXT", unreadable}})});
    // 100000 bytes from sector 40 need 49 sectors. The start is good data, yet no partial content
    // is expected.
    cases.push_back({"FileRunningPastTheEnd", discWith({{"LONG.TXT;1", 0, 40, 100000}}), 0,
                     goodPartsAnd({}, {{"LONG.TXT", unreadable}})});
    // Sector 20 is the root itself, so following this entry would never end. The entry is still
    // listed, with the refusal as its error.
    cases.push_back({"FolderLoopingToTheRoot", discWith({{"LOOP", flags::directory, 20, 2048}}), 0,
                     goodPartsAnd({{"LOOP", DosError::unknownMedium}}, {})});
    // SELF is read once; the loop is refused only where AGAIN leads back to sector 22, and X.TXT
    // beside it stays readable.
    cases.push_back(
        {"FolderLoopingToItself",
         discWith({{"SELF", flags::directory, 22, 2048}},
                  {{22, 20, {{"AGAIN", flags::directory, 22, 2048}, {"X.TXT;1", 0, 40, 4}}}}),
         0,
         goodPartsAnd({{"SELF", DosError::none}, {"SELF/AGAIN", DosError::unknownMedium}}, {{"SELF/X.TXT", "good"}})});
    // Two names of one folder are no loop: each lists it.
    cases.push_back({"TwoFoldersSharingOneExtent", discWith({{"TWIN", flags::directory, 21, 2048}}), 0,
                     goodPartsAnd({{"TWIN", DosError::none}}, {{"TWIN/IN.TXT", "in"}})});
    // Even an empty folder holds records for itself and its parent, so a size of zero cannot be
    // right.
    cases.push_back({"FolderOfSizeZero", discWith({{"NONE", flags::directory, 22, 0}}, {{22, 20, {}}}), 0,
                     goodPartsAnd({{"NONE", DosError::unknownMedium}}, {})});
    // A slash in an identifier would break the paths built from it. One such record costs the
    // whole folder, not just its own entry.
    cases.push_back({"MalformedRecordInAFolder",
                     discWith({{"BAD", flags::directory, 22, 2048}}, {{22, 20, {{"A/B;1", 0, 40, 4}}}}), 0,
                     goodPartsAnd({{"BAD", DosError::unknownMedium}}, {})});
    // The flag promises a further record for the same file, but the folder ends there.
    cases.push_back(
        {"ExtentsThatEndTooSoon",
         discWith({{"BAD", flags::directory, 22, 2048}}, {{22, 20, {{"CUT.DAT;1", flags::moreExtents, 40, 2048}}}}), 0,
         goodPartsAnd({{"BAD", DosError::unknownMedium}}, {})});
    // The record after A.DAT should continue it but carries another name, so the pieces cannot be
    // joined.
    cases.push_back({"ExtentsOfTwoNames",
                     discWith({{"BAD", flags::directory, 22, 2048}},
                              {{22, 20, {{"A.DAT;1", flags::moreExtents, 40, 2048}, {"B.DAT;1", 0, 41, 2}}}}),
                     0, goodPartsAnd({{"BAD", DosError::unknownMedium}}, {})});
    // Sectors 0 to 19 remain, so the descriptors are found and the drive opens, but the root at 20
    // is gone. OK and the files are not expected, since nothing leads to them any more.
    cases.push_back(
        {"CutAfterTheDescriptors", discWith({}), 20 * 2048, {DosError::none, {{"", DosError::unknownMedium}}, {}}});
    // One of IN.TXT's two bytes remains. The read is refused, not shortened, while GOOD.TXT one
    // sector earlier is untouched.
    cases.push_back({"CutInsideTheData", discWith({}), 41 * 2048 + 1, goodPartsAnd({}, {{"OK/IN.TXT", unreadable}})});
    // With a limit of 3, D1 to D3 are read and D4 is listed but refused. D5 exists on the disc yet
    // must not appear, because only D4 names it.
    DamageCase deep{"DeeperThanTheLimit", deepDisc(5), 0,
                    goodPartsAnd({{"D1", DosError::none},
                                  {"D1/D2", DosError::none},
                                  {"D1/D2/D3", DosError::none},
                                  {"D1/D2/D3/D4", DosError::unknownMedium}},
                                 {})};
    deep.limits.maxDepth = 3;
    cases.push_back(deep);
    // The limit holds for each folder alone: the root (". .. GOOD.TXT OK MANY")
    // is at it and is read, MANY is one beyond it.
    DamageCase records{
        "AFolderOfMoreRecordsThanTheLimit",
        discWith({{"MANY", flags::directory, 22, 2048}},
                 {{22, 20, {{"A;1", 0, 40, 4}, {"B;1", 0, 40, 4}, {"C;1", 0, 40, 4}, {"D;1", 0, 40, 4}}}}),
        0, goodPartsAnd({{"MANY", DosError::unknownMedium}}, {})};
    records.limits.maxFolderRecords = 5;
    cases.push_back(records);
    for (DamageCase& c : cases) {
        if (c.expected.folders.count("OK") && c.expected.folders["OK"] != DosError::none) {
            c.expected.files.erase("OK/IN.TXT");
        }
    }
    return cases;
}

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedImages : public testing::TestWithParam<DamageCase> {};

// Every case runs on a cooked image and on a raw mode 2 copy of it, against the same expectation:
// the sector format must make no difference to what is refused.
TEST_P(DamagedImages, RefuseOnlyWhatIsDamaged) {
    const DamageCase& c = GetParam();
    TempFolder folder;
    std::string bytes = raken::tests::handmadeIsoBytes(c.disc);
    folder.write("disc.iso", bytes);
    // The raw copy is made while disc.iso is still whole; cutting comes after, separately for each
    // file.
    raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("disc.bin"), RawMode::mode2Form1);
    if (c.cutAt != 0) {
        // The BIN is cut at the same byte of user data (at 24 in each raw sector).
        folder.write("disc.iso", bytes.substr(0, c.cutAt));
        // Whole sectors count 2352 each, and a remainder also needs the 24 bytes before the data.
        // A cut at 41 * 2048 + 1 becomes 41 * 2352 + 24 + 1 = 96457; a cut at 20 * 2048 becomes
        // 47040 with nothing added.
        std::size_t rawCut = c.cutAt / 2048 * 2352 + (c.cutAt % 2048 ? 24 + c.cutAt % 2048 : 0);
        folder.write("disc.bin", folder.read("disc.bin").substr(0, rawCut));
    }
    for (const char* image : {"disc.iso", "disc.bin"}) {
        Outcome outcome = outcomeOf(folder.at(image), c.limits);
        EXPECT_EQ(outcome.whole, c.expected.whole) << image;
        EXPECT_EQ(outcome.folders, c.expected.folders) << image;
        EXPECT_EQ(outcome.files, c.expected.files) << image;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedImages, testing::ValuesIn(damageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Each variant spoils one thing in a good image, or is no image to begin with, and the refusal
// must be for the drive, not for a folder.
TEST(DamagedImages, FilesThatAreNoImageRefuseTheWholeDrive) {
    TempFolder folder;
    std::string iso = raken::tests::handmadeIsoBytes(discWith({}));
    std::string smallBlocks = iso;
    // The block size is stored low byte first at byte 128 of the descriptor: 0 and 2 make 0x0200.
    smallBlocks[16 * 2048 + 128] = 0;  // a logical block of 512 bytes
    smallBlocks[16 * 2048 + 129] = 2;
    std::string noPrimary = iso;
    noPrimary[16 * 2048] = 2;  // only a supplementary descriptor, then the terminator
    std::string rootNoFolder = iso;
    // The root's record starts at byte 156 of the descriptor and has its flags at byte 25; zero
    // clears the directory flag.
    rootNoFolder[16 * 2048 + 156 + 25] = 0;
    std::string random;
    // The bytes are computed, so each run sees the same ones. 200000 of them reach well past
    // sector 16 at byte 32768, so it is the content that is refused, not the length.
    for (std::size_t i = 0; i < 200000; ++i) random += static_cast<char>((i * 2654435761u) >> 13);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "This is no disc image.\n"},
        {"random bytes", random},
        {"cut inside the descriptor", iso.substr(0, 16 * 2048 + 100)},
        {"logical blocks of 512 bytes", smallBlocks},
        {"no primary descriptor", noPrimary},
        {"root record not a folder", rootNoFolder},
    };
    // The cut descriptor still has "CD001" within its 100 bytes, so finding the identifier must
    // not be enough to accept a volume.
    for (const auto& c : cases) {
        folder.write("image", c.bytes);
        EXPECT_EQ(makeImageDrive(folder.at("image"))->volume().error, DosError::unknownMedium) << c.name;
    }
}

// A file that cannot be found is told apart from one that is damaged: driveNotReady here,
// unknownMedium for bad content. The missing BIN and the missing image must give the same answer.
TEST(DamagedImages, ACueSheetNamingAMissingBinIsADriveThatIsNotReady) {
    TempFolder folder;
    folder.write("disc.cue", raken::tests::cueSheetText("disc.bin", RawMode::mode1));
    EXPECT_EQ(makeImageDrive(folder.at("disc.cue"))->volume().error, DosError::driveNotReady);
    EXPECT_EQ(makeImageDrive(folder.at("missing.iso"))->volume().error, DosError::driveNotReady);
}

TEST(DamagedImages, ACueSheetNamingAShortBinRefusesWhatIsMissing) {
    TempFolder folder;
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(discWith({})));
    // The full copy goes to whole.bin, so disc.bin exists only as the shortened file each case
    // writes.
    raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("whole.bin"), RawMode::mode1);
    std::string raw = folder.read("whole.bin");
    folder.write("disc.cue", raken::tests::cueSheetText("disc.bin", RawMode::mode1));
    const struct {
        const char* name;
        std::size_t kept;  // raw sectors
        Outcome expected;
    } cases[] = {
        {"shorter than the descriptors", 16, {DosError::unknownMedium, {}, {}}},
        {"without the root folder", 20, {DosError::none, {{"", DosError::unknownMedium}}, {}}},
        {"without the last file's data", 41, goodPartsAnd({}, {{"OK/IN.TXT", unreadable}})},
    };
    for (const auto& c : cases) {
        folder.write("disc.bin", raw.substr(0, c.kept * 2352));
        Outcome outcome = outcomeOf(folder.at("disc.cue"));
        EXPECT_EQ(outcome.whole, c.expected.whole) << c.name;
        EXPECT_EQ(outcome.folders, c.expected.folders) << c.name;
        EXPECT_EQ(outcome.files, c.expected.files) << c.name;
    }
}

// An image cut at every sector: each folder is either read whole or refused,
// each file either reads its own bytes or is refused.
TEST(DamagedImages, AnImageCutAtAnySectorKeepsWhatLiesBeforeTheCut) {
    TempFolder folder;
    // File data lies at sectors 40, 41, 44 and 45, so the files become readable one after another
    // as the cut moves towards the end.
    HandmadeDisc disc = discWith({{"SUB", flags::directory, 22, 2048}, {"LATE.TXT;1", 0, 45, 4}},
                                 {{22, 20, {{"DEEP.TXT;1", 0, 44, 4}}}});
    disc.data.push_back({44, "deep"});
    disc.data.push_back({45, "late"});
    std::string bytes = raken::tests::handmadeIsoBytes(disc);
    folder.write("whole.iso", bytes);
    Outcome whole = outcomeOf(folder.at("whole.iso"));
    // The bound includes the full size, so the last round is an uncut copy.
    for (std::size_t sectors = 0; sectors * 2048 <= bytes.size(); ++sectors) {
        folder.write("cut.iso", bytes.substr(0, sectors * 2048));
        Outcome cut = outcomeOf(folder.at("cut.iso"));
        // Sector 16 is the seventeenth, so up to 16 sectors hold no descriptor.
        if (sectors <= 16) {
            EXPECT_EQ(cut.whole, DosError::unknownMedium) << sectors;
            continue;
        }
        // If the drive is still refused at this length, both maps are empty and the loops check
        // nothing.
        for (const auto& [path, error] : cut.folders) {
            EXPECT_TRUE(error == DosError::none || error == DosError::unknownMedium) << path << " " << sectors;
            // A cut must not make up folders the whole disc does not have.
            EXPECT_TRUE(whole.folders.count(path)) << path << " " << sectors;
        }
        for (const auto& [path, read] : cut.files) {
            // Either the complete bytes or the refusal; a shortened read would fail here.
            EXPECT_TRUE(read == whole.files[path] || read == unreadable) << path << " " << sectors;
        }
        // Without this, a reader that refused every file would pass the whole loop.
        if (sectors * 2048 == bytes.size()) {
            EXPECT_EQ(cut.files, whole.files);
        }
    }
}

}  // namespace
}  // namespace platform::image
