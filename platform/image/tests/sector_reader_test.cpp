// The sector reader on real files: a cooked image and its raw copies in mode
// 1 and mode 2 form 1, with and without a pregap, give the same logical
// bytes for every range; a file without a volume descriptor has no layout.

#include "platform/image/sector_reader.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::image {
namespace {

using raken::tests::RawMode;
using raken::tests::TempFolder;

// A small image whose every byte tells its place: the descriptors of a
// hand-made disc, then sectors of numbered bytes.
std::string numberedImage() {
    raken::tests::HandmadeDisc disc;
    disc.directories.push_back({20, 20, {}});
    std::string bytes;
    // Times 7 alone repeats every 256 bytes, which would make all sectors equal; adding the sector
    // number shifts each one. Byte 0 of the first sector is 0, and of the second 14336 + 1, which
    // is 1 in a byte.
    for (std::size_t i = 0; i < 6 * 2048; ++i) bytes += static_cast<char>(i * 7 + i / 2048);
    disc.data.push_back({21, bytes});
    return raken::tests::handmadeIsoBytes(disc);
}

struct LayoutCase {
    const char* name;
    bool raw;
    RawMode mode;
    // Counted in sectors, not bytes.
    std::uint32_t pregap;
    // Where the data must be found inside a sector: 16 after the 12 sync and 4 header bytes, 24
    // when the 8 subheader bytes of mode 2 form 1 follow, 0 in a cooked image.
    std::uint32_t dataOffset;
};

// Found by googletest through the namespace of its argument, so it has to stay in the same
// namespace as LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class SectorLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(SectorLayouts, GiveTheCookedBytesForEveryRange) {
    const LayoutCase& c = GetParam();
    TempFolder folder;
    std::string iso = numberedImage();
    folder.write("disc.iso", iso);
    std::string path = folder.at("disc.iso");
    // The raw file is made from the cooked one, so iso stays the reference for every layout.
    if (c.raw) {
        raken::tests::writeRawCopy(path, folder.at("disc.bin"), c.mode, c.pregap);
        path = folder.at("disc.bin");
    }
    OpenedImageFile opened = openImageFile(path);
    ASSERT_EQ(opened.error, DosError::none);
    // Widened to 64 bits before the multiplication. A pregap of 150 sectors puts the track at byte
    // 352800.
    std::uint64_t trackStart = std::uint64_t{c.pregap} * rawSectorSize;
    std::optional<SectorLayout> layout = findLayout(*opened.file, trackStart);
    // Has to stop the test here, since the lines below dereference the layout.
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->sectorSize, c.raw ? rawSectorSize : logicalSectorSize);
    EXPECT_EQ(layout->dataOffset, c.dataOffset);
    EXPECT_EQ(layout->trackStart, trackStart);
    SectorReader reader{opened.file, *layout};
    // Only data bytes count: pregap, sync, headers and error codes are left out, so each layout
    // gives the size of the cooked image.
    EXPECT_EQ(logicalSize(reader), iso.size());
    // Ranges that begin and end on both sides of sector boundaries.
    for (std::uint64_t start : {0ul, 1ul, 2047ul, 2048ul, 21 * 2048ul - 3, 21 * 2048ul + 100}) {
        for (std::size_t length : {0ul, 1ul, 2048ul, 2049ul, 5000ul, 40 * 2048ul}) {
            std::vector<std::uint8_t> into(length);
            // A range that ends exactly at the size is inside. One that runs past it is refused as
            // a whole rather than cut short.
            bool inside = start + length <= iso.size();
            ASSERT_EQ(readLogicalBytes(reader, start, into), inside ? DosError::none : DosError::unknownMedium)
                << start << "+" << length;
            if (inside) {
                EXPECT_EQ(std::string(into.begin(), into.end()), iso.substr(start, length)) << start << "+" << length;
            }
        }
    }
}

// In the last case the track starts at 3 * 2352 = 7056, so the data of its first sector begins at
// 7080.
const LayoutCase layoutCases[] = {
    {"Cooked", false, RawMode::mode1, 0, 0},
    {"RawMode1", true, RawMode::mode1, 0, 16},
    {"RawMode2Form1", true, RawMode::mode2Form1, 0, 24},
    {"RawMode1AfterPregap", true, RawMode::mode1, 150, 16},
    {"RawMode2AfterPregap", true, RawMode::mode2Form1, 3, 24},
};

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Images, SectorLayouts, testing::ValuesIn(layoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(FindLayout, FindsNoneWithoutAVolumeDescriptorAtSector16) {
    TempFolder folder;
    std::string iso = numberedImage();
    std::string noDescriptor = iso;
    // Byte 0 of the descriptor is its type, so this spoils the first letter of "CD001".
    noDescriptor[16 * 2048 + 1] = 'X';
    folder.write("disc.iso", iso);
    raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("disc.bin"), RawMode::mode1);
    std::string raw = folder.read("disc.bin");
    std::string badSync = raw;
    // Bytes 1 to 10 of the sync are 0xFF, so a zero at byte 5 breaks it.
    badSync[16 * 2352 + 5] = 0;
    std::string badMode = raw;
    // Byte 15, the last of the header, holds the sector's mode.
    badMode[16 * 2352 + 15] = 3;
    // The type byte and the five letters take 6 bytes, so a file cut right after them still has a
    // layout. The raw cut leaves 20 - 16 = 4 data bytes, too few for the identifier. The text is
    // long enough to reach sector 16 and fails by its content.
    const struct {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {
        {"cooked", iso, true},
        {"raw", raw, true},
        {"empty", "", false},
        {"one byte short of the identifier", iso.substr(0, 16 * 2048 + 5), false},
        {"identifier complete", iso.substr(0, 16 * 2048 + 6), true},
        {"no identifier", noDescriptor, false},
        {"raw without sync", badSync, false},
        {"raw of mode 3", badMode, false},
        {"raw cut inside sector 16", raw.substr(0, 16 * 2352 + 20), false},
        {"text", std::string(100000, 'a'), false},
    };
    for (const auto& c : cases) {
        folder.write("case", c.bytes);
        OpenedImageFile opened = openImageFile(folder.at("case"));
        ASSERT_EQ(opened.error, DosError::none);
        EXPECT_EQ(findLayout(*opened.file, 0).has_value(), c.found) << c.name;
    }
}

// A last raw sector counts once its 16 leading bytes and all 2048 data bytes are there; the 288
// bytes after them may be missing. One data byte less and the size stays at 17 sectors.
TEST(LogicalSize, CountsOnlyRawSectorsWhoseDataIsWhole) {
    TempFolder folder;
    folder.write("disc.iso", numberedImage());
    raken::tests::writeRawCopy(folder.at("disc.iso"), folder.at("disc.bin"), RawMode::mode1);
    std::string raw = folder.read("disc.bin");
    const struct {
        std::size_t cut;
        std::uint64_t size;
    } cases[] = {{17 * 2352, 17 * 2048}, {17 * 2352 + 16 + 2047, 17 * 2048}, {17 * 2352 + 16 + 2048, 18 * 2048}};
    for (const auto& c : cases) {
        folder.write("cut.bin", raw.substr(0, c.cut));
        OpenedImageFile opened = openImageFile(folder.at("cut.bin"));
        // The layout is dereferenced unchecked, which holds because even the shortest cut keeps
        // sectors 0 to 16 whole.
        SectorReader reader{opened.file, *findLayout(*opened.file, 0)};
        EXPECT_EQ(logicalSize(reader), c.size) << c.cut;
        std::vector<std::uint8_t> last(2048);
        EXPECT_EQ(readLogicalBytes(reader, c.size - 2048, last), DosError::none);
        EXPECT_EQ(readLogicalBytes(reader, c.size, last), DosError::unknownMedium);
    }
}

}  // namespace
}  // namespace platform::image
