// The code page 437 table against the measured glyph table, and its reverse.

#include "platform/dos/cp437.h"
#include "tests/terminal/key_expectations.h"

#include <gtest/gtest.h>

#include <set>

namespace tests::terminal {
namespace {

TEST(Cp437, EveryByteShowsTheGlyphOfTheMeasuredTable) {
    const auto rows = readTable("cp437_table.tsv", true);
    // One row for each byte value; a table cut short would otherwise pass with fewer checks.
    ASSERT_EQ(rows.size(), 256u);
    for (const auto& row : rows) {
        const int byte = std::stoi(row.at(0), nullptr, 16);
        ASSERT_EQ(row.at(1).substr(0, 2), "U+");
        // The number follows the two characters checked above: "U+00E9" leaves "00E9", read as
        // hexadecimal E9.
        const auto codePoint = static_cast<char32_t>(std::stoul(row.at(1).substr(2), nullptr, 16));
        EXPECT_EQ(platform::cp437::codePointOf(static_cast<std::uint8_t>(byte)), codePoint) << "byte " << row.at(0);
        // The glyph column holds the character itself where it is visible.
        std::string utf8;
        platform::cp437::appendGlyph(utf8, static_cast<std::uint8_t>(byte));
        if (row.size() > 2 && !row.at(2).empty()) {
            EXPECT_EQ(utf8, row.at(2)) << "byte " << row.at(0);
        }
    }
}

// Sends each byte to its code point and back. From 32 up the same byte must return, while the
// symbols of bytes 1 to 31 can be shown but not typed.
TEST(Cp437, TypedCharactersMapBackToBytes32To255Only) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t codePoint = platform::cp437::codePointOf(static_cast<std::uint8_t>(byte));
        const auto back = platform::cp437::byteOf(codePoint);
        if (byte >= 32) {
            ASSERT_TRUE(back.has_value()) << "byte " << byte;
            EXPECT_EQ(*back, byte);
        } else if (byte == 0) {
            // Byte 0 shows a blank; a typed blank is byte 32.
            EXPECT_EQ(back, std::optional<std::uint8_t>(32));
        } else {
            EXPECT_FALSE(back.has_value()) << "the symbol of control byte " << byte << " must not type it";
        }
    }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
    // U+0000 and U+001B are in the list because a control code must not turn into the byte of the
    // same number.
    for (char32_t codePoint : {U'\u20AC', U'\u00F8', U'\u00B9', U'\u0100', U'\U0001F600', U'\u0000', U'\u001B'}) {
        EXPECT_FALSE(platform::cp437::byteOf(codePoint).has_value()) << std::hex << static_cast<unsigned>(codePoint);
    }
}

TEST(Cp437, GlyphsAreDistinctApartFromTheTwoBlanks) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shows the same blank as byte 32 and would count as a repeat. Byte
    // 255 stays in, as its no-break space is a code point of its own. The second member of
    // insert's result is false for a code point already seen.
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_TRUE(seen.insert(platform::cp437::codePointOf(static_cast<std::uint8_t>(byte))).second) << byte;
    }
}

}  // namespace
}  // namespace tests::terminal
