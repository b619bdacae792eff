// One small tree made into images of every flavour (genisoimage and xorriso,
// levels 1-3, Joliet, Rock Ridge) and into BIN/CUE copies of each: every
// container gives the same tree (names, folders, sizes, recorded times,
// label) and the same file bytes, a BIN the serial of its ISO, and the
// directory records and libarchive agree on every entry.

#include "platform/image/archive_listing.h"
#include "platform/image/data_track.h"
#include "platform/image/disc.h"
#include "platform/image/record_tree.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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
    for (const auto& [path, modified] : treeFolders()) {
        folder.makeFolder(std::string("tree/") + path);
        setModified(folder.at(std::string("tree/") + path), modified);
        expected[path] = {true, 0, modified};
    }
    return expected;
}

void flattenInto(const DiscTree& tree, std::uint32_t folder, const std::string& path, FlatTree& flat) {
    for (const DiscEntry& entry : tree.folders[folder].entries) {
        std::string entryPath = path.empty() ? entry.name : path + "/" + entry.name;
        flat[entryPath] = {entry.isDirectory, entry.size, entry.recorded};
        if (entry.isDirectory) flattenInto(tree, entry.folder, entryPath, flat);
    }
}

FlatTree flatten(const DiscTree& tree) {
    FlatTree flat;
    flattenInto(tree, 0, "", flat);
    return flat;
}

// The entry of a path, walked from the root.
const DiscEntry* entryAt(const DiscTree& tree, const std::string& path) {
    std::uint32_t folder = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const DiscEntry* found = nullptr;
        for (const DiscEntry& entry : tree.folders[folder].entries) {
            if (entry.name == part) found = &entry;
        }
        if (found == nullptr || slash == std::string::npos) return found;
        folder = found->folder;
        start = slash + 1;
    }
}

std::string readWhole(const OpenedDisc& disc, std::uint32_t file, std::size_t piece) {
    std::string bytes;
    std::vector<std::uint8_t> buffer(piece);
    for (;;) {
        TransferResult read = readDiscFile(disc, file, bytes.size(), buffer);
        EXPECT_EQ(read.error, DosError::none);
        if (read.error != DosError::none || read.count == 0) return bytes;
        bytes.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.count));
    }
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
    OpenedDisc iso = openDisc(folder.at("disc.iso"));
    OpenedDisc disc = openDisc(makeContainer(folder, folder.at("disc.iso"), std::get<1>(GetParam())));
    ASSERT_EQ(disc.tree.error, DosError::none);
    EXPECT_EQ(disc.tree.volumeLabel, "SHAREWARE_95");
    EXPECT_EQ(disc.tree.serial, iso.tree.serial);
    EXPECT_NE(disc.tree.serial, 0u);
    EXPECT_EQ(flatten(disc.tree), expected);
    for (const DiscFolder& discFolder : disc.tree.folders) EXPECT_EQ(discFolder.error, DosError::none);
    for (const TreeFile& file : treeFiles()) {
        const DiscEntry* entry = entryAt(disc.tree, file.path);
        ASSERT_NE(entry, nullptr) << file.path;
        EXPECT_EQ(readWhole(disc, entry->file, 65536), file.bytes) << file.path;
        EXPECT_EQ(readWhole(disc, entry->file, 1000), file.bytes) << file.path << " in pieces of 1000";
    }
}

TEST_P(DiscFlavours, RecordsMatchLibarchive) {
    if (!makeImage()) GTEST_SKIP() << raken::tests::toolProgram(flavour().tool) << " is not installed";
    if (HasFailure()) return;
    OpenedTrack track = openDataTrack(makeContainer(folder, folder.at("disc.iso"), std::get<1>(GetParam())));
    ASSERT_EQ(track.error, DosError::none);
    FoundVolume volume = findPrimaryVolume(track.reader, 64);
    ASSERT_EQ(volume.error, DosError::none);
    RecordTree records = readRecordTree(track.reader, volume.volume, {});
    ASSERT_FALSE(records.damaged);
    EXPECT_EQ(flatten(records.tree), expected);
    ArchiveListing listing =
        listWithArchive(libarchive::ArchiveLibrary(), track.reader, records.directoryBytes + 1024 * 1024, 1000);
    ASSERT_TRUE(listing.complete) << listing.failure;
    FlatTree listed;
    for (const auto& [path, entry] : listing.entries) {
        if (path != ".") listed[path] = {entry.isDirectory, entry.isDirectory ? 0 : entry.size, entry.recorded};
    }
    EXPECT_EQ(listed, expected);

    // Without libarchive the listing is incomplete, says why, and leaves the
    // records' tree as it is.
    ArchiveListing unlisted =
        listWithArchive(libarchive::ArchiveLibrary("libraken-absent.so.0"), track.reader, records.directoryBytes, 1000);
    EXPECT_FALSE(unlisted.complete);
    EXPECT_NE(unlisted.failure.find("libraken-absent.so.0"), std::string::npos) << unlisted.failure;
    applyArchiveListing(records, unlisted);
    EXPECT_EQ(flatten(records.tree), expected);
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
