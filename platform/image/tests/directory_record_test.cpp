// Directory records byte by byte: recording times with their GMT offsets,
// identifiers as DOS lists them, and records whose lengths do not fit.

#include "platform/image/directory_record.h"
#include "platform/image/disc_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform::image {
namespace {

using Time = std::array<std::uint8_t, 7>;

// The offset from GMT is one signed byte counting quarter hours, so negative steps are stored in
// two's complement: -20 becomes 236.
std::uint8_t quarterHours(int steps) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(steps)); }

// The first byte counts years from 1900, so 95 is 1995. The recorded time is local, so an offset
// east of GMT is subtracted: 8 quarter hours take off 7200 seconds. Offsets from -48 to 52 are
// applied; one step beyond either end leaves the time as if recorded in GMT. A date or time with a
// field out of range gives 0, not an error.
TEST(RecordedSeconds, AppliesTheRecordedOffsetFromGmt) {
    const struct {
        Time time;
        std::int64_t seconds;
    } cases[] = {
        {{70, 1, 1, 0, 0, 0, 0}, 0},
        {{95, 6, 15, 12, 30, 0, 0}, 803219400},
        {{95, 6, 15, 12, 30, 0, quarterHours(8)}, 803219400 - 2 * 3600},
        {{95, 6, 15, 12, 30, 0, quarterHours(-20)}, 803219400 + 5 * 3600},
        {{95, 6, 15, 12, 30, 0, quarterHours(52)}, 803219400 - 13 * 3600},
        {{95, 6, 15, 12, 30, 0, quarterHours(-48)}, 803219400 + 12 * 3600},
        {{95, 6, 15, 12, 30, 0, quarterHours(53)}, 803219400},   // out of range: not applied
        {{95, 6, 15, 12, 30, 0, quarterHours(-49)}, 803219400},  // out of range: not applied
        {{100, 2, 29, 23, 59, 59, 0}, 951868799},                // 2000 was a leap year
        {{255, 12, 31, 23, 59, 59, 0}, 5869583999},              // 2155, the last year recordable
        {{0, 0, 0, 0, 0, 0, 0}, 0},                              // not given
        {{95, 13, 1, 0, 0, 0, 0}, 0},                            // no such month
        {{95, 6, 0, 0, 0, 0, 0}, 0},
        {{95, 6, 15, 24, 0, 0, 0}, 0},
        {{95, 6, 15, 12, 60, 0, 0}, 0},
        {{95, 6, 15, 12, 0, 60, 0}, 0},
    };
    for (const auto& c : cases) {
        // The casts to int print the bytes as numbers, not characters, and the offset with its
        // sign.
        EXPECT_EQ(recordedSeconds(c.time), c.seconds) << int(c.time[0]) << "-" << int(c.time[1]) << "-"
                                                      << int(c.time[2]) << " offset " << int(std::int8_t(c.time[6]));
    }
}

// "README.;1" loses first its version and then the point left at the end. A version that is no
// number counts as 0 and the name is kept. Names are refused when nothing but points remains, or
// when they hold a slash, backslash or control character; a byte above 127, as in CAF\xe9, passes
// unchanged.
TEST(IsoNameOf, RemovesTheVersionAndATrailingPoint) {
    const struct {
        const char* identifier;
        std::optional<std::string> name;
        std::uint32_t version;
    } cases[] = {
        {"README.TXT;1", "README.TXT", 1},
        {"README.TXT;12", "README.TXT", 12},
        {"README.;1", "README", 1},
        {"README.", "README", 0},
        {"GAMES", "GAMES", 0},
        {"A.B;X", "A.B", 0},
        {"LONG_NAME_OF_LEVEL_2.TXT;1", "LONG_NAME_OF_LEVEL_2.TXT", 1},
        {"CAF\xe9.TXT;1", "CAF\xe9.TXT", 1},
        {";1", std::nullopt, 0},
        {".;1", std::nullopt, 0},
        {"..;1", std::nullopt, 0},
        {"...", std::nullopt, 0},
        {"A/B;1", std::nullopt, 0},
        {"A\\B;1", std::nullopt, 0},
        {"A\tB;1", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        std::optional<IsoName> name = isoNameOf(c.identifier);
        // Stops the test before an empty optional could be dereferenced below.
        ASSERT_EQ(name.has_value(), c.name.has_value()) << c.identifier;
        if (name) {
            EXPECT_EQ(name->name, *c.name);
            EXPECT_EQ(name->version, c.version) << c.identifier;
        }
    }
}

// A record of the given lengths: the length byte, the identifier's length,
// identifier bytes "A".
std::vector<std::uint8_t> recordBytes(std::uint8_t length, std::uint8_t identifierLength, std::size_t bytes) {
    // The buffer's real size is separate from the length written into it, so a case can make the
    // two disagree; the checks on `bytes` keep short buffers from being overrun.
    std::vector<std::uint8_t> record(bytes, 0);
    if (bytes > 0) record[0] = length;
    if (bytes > 32) record[32] = identifierLength;
    for (std::size_t i = 33; i < bytes; ++i) record[i] = 'A';
    return record;
}

// The identifier starts at byte 33, so 33 plus its length must fit the record's length, and that
// must fit the buffer. 33 + 7 = 40 fits exactly, and 40 with 6 leaves a byte of padding. An empty
// identifier is refused. 33 + 223 = 256 would wrap to 0 in one byte, so that case fails unless the
// sum is made in a wider type.
TEST(ParseDirectoryRecord, RefusesLengthsThatDoNotFit) {
    const struct {
        std::uint8_t length;
        std::uint8_t identifierLength;
        std::size_t bytes;
        bool parses;
    } cases[] = {
        {34, 1, 34, true},     {40, 7, 40, true},      {40, 6, 40, true},  {33, 1, 34, false},
        {34, 0, 34, false},    {34, 2, 34, false},     {40, 7, 39, false}, {34, 1, 33, false},
        {255, 222, 255, true}, {255, 223, 255, false}, {0, 1, 34, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDirectoryRecord(recordBytes(c.length, c.identifierLength, c.bytes)).has_value(), c.parses)
            << int(c.length) << " " << int(c.identifierLength) << " " << c.bytes;
    }
}

TEST(ParseDirectoryRecord, ReadsExtentPastTheExtendedAttributeRecord) {
    std::vector<std::uint8_t> record = recordBytes(34, 1, 34);
    record[1] = 3;  // three blocks of extended attributes before the data
    // The extent is stored low byte first from byte 2, the size from byte 10. The data begins
    // behind the attribute blocks: 0x10 + 3 = 0x13.
    record[2] = 0x10;
    record[10] = 0x34;
    record[11] = 0x12;
    record[25] = recordFlag::hidden;
    std::optional<DirectoryRecord> parsed = parseDirectoryRecord(record);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->extent, 0x13u);
    EXPECT_EQ(parsed->size, 0x1234u);
    EXPECT_EQ(parsed->flags, recordFlag::hidden);
    // Adding the 3 blocks to 0xffffffff would wrap to a small sector number, so the record must be
    // refused.
    record[2] = record[3] = record[4] = record[5] = 0xff;  // the extent would pass the last sector
    EXPECT_FALSE(parseDirectoryRecord(record));
}

// A record may not cross a sector, so the rest of a sector is filled with zeros. The second
// record, at byte 2048, is found only if a zero length skips ahead and does not end the listing.
TEST(ParseDirectory, PassesToTheNextSectorAtALengthOfZero) {
    std::vector<std::uint8_t> bytes(4096, 0);
    std::vector<std::uint8_t> record = recordBytes(34, 1, 34);
    std::copy(record.begin(), record.end(), bytes.begin());
    std::copy(record.begin(), record.end(), bytes.begin() + 2048);
    ParsedDirectory parsed = parseDirectory(bytes, 10);
    EXPECT_FALSE(parsed.malformed);
    EXPECT_EQ(parsed.records.size(), 2u);
    EXPECT_TRUE(parseDirectory(bytes, 1).malformed);  // more records than allowed
}

TEST(ParseDirectory, RefusesARecordThatCrossesASector) {
    // 39 records of 52 bytes lead to byte 2028, where one of 40 would cross.
    std::vector<std::uint8_t> bytes(4096, 0);
    std::vector<std::uint8_t> filler = recordBytes(52, 19, 52);
    for (std::size_t i = 0; i < 39; ++i) std::copy(filler.begin(), filler.end(), bytes.begin() + 52 * i);
    // The control: with zeros at byte 2028 the same 39 records parse, so the refusal below comes
    // from the added one.
    EXPECT_FALSE(parseDirectory(bytes, 100).malformed);
    std::vector<std::uint8_t> record = recordBytes(40, 7, 40);
    // Only the 20 bytes that fit before the boundary are copied. The length byte alone shows the
    // crossing: 2028 + 40 = 2068.
    std::copy(record.begin(), record.begin() + 20, bytes.begin() + 2028);
    EXPECT_TRUE(parseDirectory(bytes, 100).malformed);
}

}  // namespace
}  // namespace platform::image
