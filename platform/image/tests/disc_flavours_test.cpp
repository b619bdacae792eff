// One small tree made into images of every flavour (genisoimage and xorriso,
// levels 1-3, Joliet, Rock Ridge) and into BIN/CUE copies of each: every
// container gives the same tree (names, folders, sizes, recorded times,
// label) and the same file bytes, a BIN the serial of its ISO. The tree holds
// a hard link, which both tools record as two names of one extent: each name
// shows the size its record holds and reads that many bytes.

#include "platform/disk/image_drive.h"
#include "platform/image/data_track.h"
#include "platform/image/dos_disc.h"
#include "platform/image/tests/drive_walk.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <tuple>

namespace platform::image {
namespace {

using raken::tests::IsoFlavour;
using raken::tests::RawMode;
using raken::tests::TempFolder;

struct ExpectedEntry {
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::int64_t recorded = 0;
    bool operator==(const ExpectedEntry&) const = default;
};

using FlatTree = std::map<std::string, ExpectedEntry>;

struct TreeFile {
    const char* path;
    std::string bytes;
    std::int64_t modified;
};

std::string patterned(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 2048) % 251);
    return bytes;
}

const std::vector<TreeFile>& treeFiles() {
    static const std::vector<TreeFile> files{
        {"README.TXT", "Welcome\r\n", 803219400},            // 1995-06-15 12:30:00 UTC
        {"GAMES/CHESS.ZIP", patterned(5000, 1), 820454400},  // 1996-01-01
        {"GAMES/EMPTY.DAT", "", 851990400},
        {"GAMES/OLD/PONG.ZIP", patterned(2048, 2), 788918400},
        {"UTILS/NOEXT", "abc", 946684799},
        {"UTILS/BIG.BIN", patterned(1600000, 3), 1000000000},  // more than libarchive may read beyond the directories
    };
    return files;
}

const std::vector<std::pair<const char*, std::int64_t>>& treeFolders() {
    static const std::vector<std::pair<const char*, std::int64_t>> folders{
        {"GAMES", 830000000}, {"GAMES/OLD", 790000000}, {"UTILS", 950000000}, {"EMPTY", 960000000}};
    return folders;
}

void setModified(const std::string& path, std::int64_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Writes the tree below folder/tree and gives what a disc of it must hold.
FlatTree writeTree(const TempFolder& folder) {
    FlatTree expected;
    for (const TreeFile& file : treeFiles()) {
        folder.write(std::string("tree/") + file.path, file.bytes);
        setModified(folder.at(std::string("tree/") + file.path), file.modified);
        expected[file.path] = {false, file.bytes.size(), file.modified};
    }
    // A second name of GAMES/CHESS.ZIP, made before the folder's time is set.
    EXPECT_EQ(::link(folder.at("tree/GAMES/CHESS.ZIP").c_str(), folder.at("tree/GAMES/CHESS2.ZIP").c_str()), 0);
    expected["GAMES/CHESS2.ZIP"] = expected["GAMES/CHESS.ZIP"];
    for (const auto& [path, modified] : treeFolders()) {
        folder.makeFolder(std::string("tree/") + path);
        setModified(folder.at(std::string("tree/") + path), modified);
        expected[path] = {true, 0, modified};
    }
    return expected;
}

enum class Container : std::uint8_t { iso, binMode1, cueMode1, cueMode2, cueMode1Pregap, cueCookedIso };

const char* containerName(Container container) {
    switch (container) {
    case Container::iso: return "iso";
    case Container::binMode1: return "bin_mode1";
    case Container::cueMode1: return "cue_mode1";
    case Container::cueMode2: return "cue_mode2";
    case Container::cueMode1Pregap: return "cue_mode1_pregap";
    case Container::cueCookedIso: return "cue_iso";
    }
    return "";
}

// The path to open for the container, made from the ISO.
std::string makeContainer(const TempFolder& folder, const std::string& iso, Container container) {
    switch (container) {
    case Container::iso: return iso;
    case Container::binMode1:
        raken::tests::writeRawCopy(iso, folder.at("disc.bin"), RawMode::mode1);
        return folder.at("disc.bin");
    case Container::cueMode1:
    case Container::cueMode2:
    case Container::cueMode1Pregap: {
        RawMode mode = container == Container::cueMode2 ? RawMode::mode2Form1 : RawMode::mode1;
        std::uint32_t pregap = container == Container::cueMode1Pregap ? 150 : 0;
        folder.makeFolder("tracks");
        raken::tests::writeRawCopy(iso, folder.at("tracks/Disc One.bin"), mode, pregap);
        folder.write("disc.cue", raken::tests::cueSheetText("tracks/Disc One.bin", mode, pregap));
        return folder.at("disc.cue");
    }
    case Container::cueCookedIso:
        folder.write("iso.cue", "FILE \"disc.iso\" BINARY\n TRACK 01 MODE1/2048\n  INDEX 01 00:00:00\n");
        return folder.at("iso.cue");
    }
    return iso;
}

using FlavourCase = std::tuple<std::size_t, Container>;

class DiscFlavours : public testing::TestWithParam<FlavourCase> {
protected:
    // Makes the tree and its ISO in the flavour; false (the test skipped) when
    // the tool is missing.
    bool makeImage() {
        expected = writeTree(folder);
        raken::tests::MadeImage made =
            raken::tests::makeIso(folder.at("tree"), flavour(), "SHAREWARE_95", folder.at("disc.iso"));
        if (made.toolMissing) return false;
        EXPECT_TRUE(made.made) << made.message;
        return made.made;
    }
    const IsoFlavour& flavour() const { return raken::tests::isoFlavours()[std::get<0>(GetParam())]; }

    TempFolder folder;
    FlatTree expected;
};

TEST_P(DiscFlavours, GiveTheSameTreeAndBytes) {
    if (!makeImage()) GTEST_SKIP() << raken::tests::toolProgram(flavour().tool) << " is not installed";
    if (HasFailure()) return;
    std::unique_ptr<Drive> iso = makeImageDrive(folder.at("disc.iso"));
    std::unique_ptr<Drive> disc = makeImageDrive(makeContainer(folder, folder.at("disc.iso"), std::get<1>(GetParam())));
    VolumeInfo volume = disc->volume();
    ASSERT_EQ(volume.error, DosError::none);
    EXPECT_EQ(volume.label, std::optional<std::string>("SHAREWARE_9"));
    EXPECT_EQ(volume.serialNumber, iso->volume().serialNumber);
    EXPECT_NE(volume.serialNumber, 0u);
    for (std::size_t piece : {65536u, 1000u}) {
        WalkedTree walked = walkDrive(*disc, piece);
        ASSERT_EQ(walked.erase(""), 1u);
        FlatTree listed;
        for (const auto& [path, entry] : walked) {
            EXPECT_EQ(entry.error, DosError::none) << path;
            listed[path] = {entry.isDirectory, entry.size, entry.recorded};
        }
        EXPECT_EQ(listed, expected);
        for (const TreeFile& file : treeFiles()) {
            EXPECT_EQ(walked[file.path].bytes, file.bytes) << file.path << " in pieces of " << piece;
        }
        EXPECT_EQ(walked["GAMES/CHESS2.ZIP"].bytes, walked["GAMES/CHESS.ZIP"].bytes);
    }
}

// Both tools record the hard link as a second record of the same extent, so
// the case the sizes must survive is really there.
TEST_P(DiscFlavours, KeepAHardLinkInOneExtent) {
    if (!makeImage()) GTEST_SKIP() << raken::tests::toolProgram(flavour().tool) << " is not installed";
    if (HasFailure()) return;
    OpenedImageFile image = openImageFile(folder.at("disc.iso"));
    ASSERT_EQ(image.error, DosError::none);
    DosDisc disc = makeDosDisc(openDisc(openDataTrack(image.file, nullptr)));
    DiscLookup one = findOnDisc(disc, {"GAMES", "CHESS.ZIP"});
    DiscLookup two = findOnDisc(disc, {"GAMES", "CHESS2.ZIP"});
    ASSERT_EQ(one.error, DosError::none);
    ASSERT_EQ(two.error, DosError::none);
    EXPECT_EQ(one.place->extent, two.place->extent);
    EXPECT_EQ(two.entry->size, 5000u);
}

std::vector<FlavourCase> flavourCases() {
    std::vector<FlavourCase> cases;
    for (std::size_t flavour = 0; flavour < raken::tests::isoFlavours().size(); ++flavour) {
        for (Container container : {Container::iso, Container::binMode1, Container::cueMode1, Container::cueMode2,
                                    Container::cueMode1Pregap, Container::cueCookedIso}) {
            cases.emplace_back(flavour, container);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Images, DiscFlavours, testing::ValuesIn(flavourCases()),
                         [](const testing::TestParamInfo<FlavourCase>& info) {
                             return std::string(raken::tests::isoFlavours()[std::get<0>(info.param)].name) + "_" +
                                    containerName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace platform::image
