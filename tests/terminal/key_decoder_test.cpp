// The key decoder against the measured key tables of tmux and xterm, cut at
// every byte, and against sequences and characters that name no PC key.

#include "platform/terminal/key_decoder.h"
#include "tests/terminal/key_expectations.h"

#include <gtest/gtest.h>

namespace tests::terminal {
namespace {

using platform::KeyDecoder;

// A view, not a copy: the span holds only as long as the text behind it. Bytes from 0x80 up arrive
// as 128 to 255, whatever the sign of char.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Decodes the text as one read and gives each key as a short string: "C 61" is the character a, "E
// 48" the extended key Up, and "E 00" a key without meaning.
std::vector<std::string> burst(std::string_view text) { return describe(platform::decodeBurst(bytesOf(text))); }

// Pairs a measured table with its expected keys. The map is reached through a function, so it is
// asked for when a test runs and not while the globals are initialised.
struct Table {
    const char* file;
    const std::map<std::string, platform::KeyEvent>& (*expectations)();
};
const Table tables[] = {{"tmux_keys.tsv", tmuxExpectations}, {"xterm_keys.tsv", xtermExpectations}};

TEST(KeyDecoder, EveryMeasuredKeyDecodesToItsPcKey) {
    for (const Table& table : tables) {
        const auto rows = readKeyTable(table.file);
        // The sizes catch an expectation that has no row, the lookup below a row that has no
        // expectation.
        ASSERT_EQ(rows.size(), table.expectations().size()) << table.file;
        for (const KeyRow& row : rows) {
            const auto expected = table.expectations().find(row.name);
            // Has to end the test on failure, as the next statement reads through the iterator.
            ASSERT_NE(expected, table.expectations().end()) << table.file << ": no expectation for " << row.name;
            EXPECT_EQ(burst(row.bytes), std::vector<std::string>{describe(expected->second)})
                << table.file << ": " << row.name;
        }
    }
}

TEST(KeyDecoder, AKeyCutAtAnyByteWaitsForItsRest) {
    for (const Table& table : tables) {
        for (const KeyRow& row : readKeyTable(table.file)) {
            const std::string expected = describe(table.expectations().at(row.name));
            // Both parts hold at least one byte: ESC [ A is cut after 1 and after 2 bytes, and a
            // key of one byte gets no pass.
            for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
                KeyDecoder decoder;
                std::vector<platform::KeyEvent> keys;
                platform::decodeBytes(decoder, bytesOf(row.bytes).first(cut), keys);
                // The first part may give no key yet, even where it would be one by itself, such
                // as the ESC that opens a longer sequence.
                EXPECT_TRUE(keys.empty()) << row.name << " cut at " << cut;
                EXPECT_TRUE(platform::decoderPending(decoder)) << row.name << " cut at " << cut;
                platform::decodeBytes(decoder, bytesOf(row.bytes).subspan(cut), keys);
                // A whole key can still look like a beginning: ESC O is Alt-O, but it also opens
                // ESC O P. Such a key comes out only at the timeout.
                if (platform::decoderPending(decoder)) platform::decodeTimeout(decoder, keys);
                EXPECT_EQ(describe(keys), std::vector<std::string>{expected}) << row.name << " cut at " << cut;
            }
        }
    }
}

TEST(KeyDecoder, ManyKeysInOneReadComeApart) {
    for (const Table& table : tables) {
        std::string bytes;
        std::vector<std::string> expected;
        for (const KeyRow& row : readKeyTable(table.file)) {
            // Esc alone is told only by time; in a burst it would be Alt with the next key.
            if (row.bytes == "\x1b") continue;
            // Both lists grow together, so the keys must come out in the order of the rows; one
            // lost, split or merged at a seam makes the lists differ.
            bytes += row.bytes;
            expected.push_back(describe(table.expectations().at(row.name)));
        }
        EXPECT_EQ(burst(bytes), expected) << table.file;
    }
}

// The decoder is told by a call that the wait is over, so the test needs no clock and no sleep.
TEST(KeyDecoder, EscAloneIsToldByTheTimeout) {
    KeyDecoder decoder;
    std::vector<platform::KeyEvent> keys;
    platform::decodeBytes(decoder, bytesOf("\x1b"), keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(platform::decoderPending(decoder));
    platform::decodeTimeout(decoder, keys);
    EXPECT_FALSE(platform::decoderPending(decoder));
    // A letter after the timeout is the letter, not Alt with it.
    platform::decodeBytes(decoder, bytesOf("a"), keys);
    EXPECT_EQ(describe(keys), (std::vector<std::string>{"C 1B", "C 61"}));
}

TEST(KeyDecoder, WhatIsPendingAtTheTimeoutIsOneKey) {
    struct Case {
        const char* bytes;
        const char* key;
    };
    // Each beginning gives one key, however many bytes it holds. It has a meaning where the bytes
    // are a key by themselves, such as ESC; a sequence without its final byte, or a UTF-8
    // character cut short, gives E 00.
    const Case cases[] = {
        {"\x1b", "C 1B"},   {"\x1b\x1b", "E 01"},  // Alt-Esc
        {"\x1bO", "E 18"},                         // Alt-O, as tmux sends it
        {"\x1b[", "E 00"},  {"\x1b[1;5", "E 00"}, {"\x1b[[", "E 00"},
        {"\x1bO5", "E 00"}, {"\xc3", "E 00"},     {"\xe2\x98", "E 00"},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        std::vector<platform::KeyEvent> keys;
        platform::decodeBytes(decoder, bytesOf(c.bytes), keys);
        // Leaves the first byte out of the message, so that a leading ESC does not reach the
        // terminal that shows it. No row is empty, so the pointer is at worst on the terminating
        // null.
        EXPECT_TRUE(keys.empty()) << c.bytes + 1;
        platform::decodeTimeout(decoder, keys);
        EXPECT_EQ(describe(keys), std::vector<std::string>{c.key}) << c.key;
        EXPECT_FALSE(platform::decoderPending(decoder));
    }
}

TEST(KeyDecoder, KeysWithModifiersAndOtherTerminalsSequences) {
    struct Case {
        const char* bytes;
        const char* key;
    };
    // The modifier number is 1 plus Shift 1, Alt 2, Ctrl 4 and Meta 8: 6 is Ctrl with Shift, 7
    // Ctrl with Alt. Shift leaves Up at E 48 but gives a function key a code of its own. The
    // string for Alt-A is in two pieces because A is a hexadecimal digit and would otherwise be
    // read as part of the escape before it.
    const Case cases[] = {
        {"\x1b[1;5A", "E 8D"},
        {"\x1b[1;5B", "E 91"},
        {"\x1b[1;3A", "E 98"},
        {"\x1b[1;2A", "E 48"},
        {"\x1b[1;6D", "E 73"},  // Ctrl-Shift-Left: Ctrl wins over Shift
        {"\x1b[1;7D", "E 9B"},  // Ctrl-Alt-Left: Alt wins
        {"\x1b[1;9D", "E 9B"},  // Meta counts as Alt
        {"\x1b[3;5~", "E 93"},
        {"\x1b[2;3~", "E A2"},
        {"\x1b[2;5~", "E 92"},
        {"\x1b[3;3~", "E A3"},
        {"\x1b[5;3~", "E 99"},
        {"\x1b[6;3~", "E A1"},
        {"\x1b[1;3H", "E 97"},
        {"\x1b[1;3F", "E 9F"},
        {"\x1b[24;2~", "E 88"},
        {"\x1b[23;5~", "E 89"},
        {"\x1b[24;5~", "E 8A"},
        {"\x1b[23;3~", "E 8B"},
        {"\x1b[24;3~", "E 8C"},
        {"\x1b[23;2~", "E 87"},
        {"\x1b[21;2~", "E 5D"},
        {"\x1b[21;5~", "E 67"},
        {"\x1b[21;3~", "E 71"},
        {"\x1b[1;2Q", "E 55"},
        {"\x1b[1;5S", "E 61"},
        {"\x1bO5P", "E 5E"},
        {"\x1bO2R", "E 56"},
        {"\x1b[11~", "E 3B"},
        {"\x1b[14~", "E 3E"},
        {"\x1b[7~", "E 47"},
        {"\x1b[8~", "E 4F"},
        {"\x1b[[A", "E 3B"},
        {"\x1b[[E", "E 3F"},
        {"\x1bOH", "E 47"},
        {"\x1bOF", "E 4F"},
        {"\x1bOA", "E 48"},
        {"\x1bOD", "E 4B"},
        {"\x1b[E", "E 4C"},
        {"\x1bOM", "C 0D"},
        {"\x1bOp", "C 30"},
        {"\x1bOy", "C 39"},
        {"\x1bOk", "C 2B"},
        {"\x1bOX", "C 3D"},
        {"\x1b[Z", "E 0F"},
        {"\x1b[1;5Z", "E 94"},
        {"\x1b\x7f", "E 0E"},
        {"\x1b\t", "E A5"},
        {"\x1b\x08", "E 0E"},
        {"\x1b"
         "A",
         "E 1E"},
        {"\x1bQ", "E 10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(burst(c.bytes), std::vector<std::string>{c.key}) << c.key << " from " << (c.bytes + 1);
    }
}

TEST(KeyDecoder, AltWithEveryLetterAndDigitGivesThePcAltCode) {
    // The letters stand in keyboard order because the codes run on within a row and jump between
    // rows: q to p are 0x10 to 0x19, a to l 0x1E to 0x26, z to m 0x2C to 0x32. Both lists must
    // keep the same order.
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
    const int codes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
                         0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    for (std::size_t at = 0; at < letters.size(); ++at) {
        const auto expected = describe(extendedKey(codes[at]));
        EXPECT_EQ(burst(std::string("\x1b") + letters[at]), std::vector<std::string>{expected}) << letters[at];
        // Capitals lie 32 below the small letters in ASCII, q 113 and Q 81, and must give the same
        // code. Capital O is the hard one: ESC O also opens longer sequences, and counts as Alt-O
        // here because the burst ends after it.
        const char upper = static_cast<char>(letters[at] - 32);
        EXPECT_EQ(burst(std::string("\x1b") + upper), std::vector<std::string>{expected}) << upper;
    }
    // 0 comes last, as on the keyboard, so the codes run from 0x78 for 1 to 0x81 for 0.
    const std::string digits = "1234567890";
    for (std::size_t at = 0; at < digits.size(); ++at) {
        EXPECT_EQ(burst(std::string("\x1b") + digits[at]),
                  std::vector<std::string>{describe(extendedKey(0x78 + static_cast<int>(at)))})
            << digits[at];
    }
}

TEST(KeyDecoder, EveryLoneByteSweep) {
    for (int byte = 0; byte < 128; ++byte) {
        // ESC opens a sequence and has tests of its own; bytes from 128 up belong to UTF-8 and are
        // left to the tests below.
        if (byte == 27) continue;
        const std::string text(1, static_cast<char>(byte));
        std::string expected = describe(characterKey(byte));
        if (byte == 0) expected = "E 03";                 // Ctrl-2 delivers no character
        if (byte == 8 || byte == 127) expected = "C 08";  // both are the DOS Backspace
        EXPECT_EQ(burst(text), std::vector<std::string>{expected}) << byte;
    }
}

TEST(KeyDecoder, SequencesThatNameNoKeyAreOneKeyWithoutMeaningNeverText) {
    const char* sequences[] = {
        "\x1b[200~", "\x1b[201~", "\x1b[99~",     "\x1b[5;10R", "\x1b[1;2;3A",  "\x1b[?1;2c", "\x1b[>0;95;0c",
        "\x1b[ q",   "\x1b[1$y",  "\x1b[38:2:1m", "\x1b[1;17A", "\x1b[[Z",      "\x1bOz",     "\x1b[1;2X",
        "\x1b[I",    "\x1b[M",    "\x1b,",        "\x1b\x01",   "\x1b\xc3\xa9", "\x1b\x1b[A", "\x1b[12345678~",
    };
    for (const char* sequence : sequences) {
        // The x shows where the decoder saw the end: stopping early would let the sequence's tail
        // through as text, and stopping late would swallow the x.
        EXPECT_EQ(burst(std::string(sequence) + "x"), (std::vector<std::string>{"E 00", "C 78"})) << (sequence + 1);
    }
}

TEST(KeyDecoder, BracketedPasteMarksAreKeysWithoutMeaningAroundTheText) {
    EXPECT_EQ(burst("\x1b[200~hi\x1b[201~"), (std::vector<std::string>{"E 00", "C 68", "C 69", "E 00"}));
}

TEST(KeyDecoder, ASequenceCutByAByteThatCannotBelongToItEndsThere) {
    // ESC [ 1 then a control byte: the sequence is a key without meaning and
    // the control byte a key of its own.
    EXPECT_EQ(burst("\x1b[1\rx"), (std::vector<std::string>{"E 00", "C 0D", "C 78"}));
    // Here the byte that cuts the sequence is itself an ESC: it ends ESC [ 1 and opens ESC [ D,
    // which must still be read as Left.
    EXPECT_EQ(burst("\x1b[1\x1b[D"), (std::vector<std::string>{"E 00", "E 4B"}));
}

TEST(KeyDecoder, AnOverlongSequenceIsSkippedToItsEnd) {
    const std::string sequence = "\x1b[" + std::string(200, '1') + "~";
    EXPECT_EQ(burst(sequence + "x"), (std::vector<std::string>{"E 00", "C 78"}));
    // The sequence is 203 bytes long: a cut at 3 comes just after the first digit, and one at 202
    // leaves only the final ~ and the x for the second read.
    for (std::size_t cut : {3u, 70u, 150u, 202u}) {
        KeyDecoder decoder;
        std::vector<platform::KeyEvent> keys;
        platform::decodeBytes(decoder, bytesOf(sequence).first(cut), keys);
        // The joined string is a temporary that lives until this statement ends, so the span into
        // it lasts through the call.
        platform::decodeBytes(decoder, bytesOf(sequence + "x").subspan(cut), keys);
        EXPECT_EQ(describe(keys), (std::vector<std::string>{"E 00", "C 78"})) << cut;
    }
}

// Over-long sequences whose end would mean a key (keypad Enter, Ctrl-Up) if
// they were short: whole or cut anywhere, one key without meaning, the rest
// skipped with the final byte, and what follows a key again.
TEST(KeyDecoder, AnOverlongSequenceMeansNothingHoweverTheReadsCutIt) {
    for (const std::string& sequence : {"\x1bO" + std::string(80, '3') + "M", "\x1b[" + std::string(70, '0') + ";5A",
                                        "\x1bO" + std::string(70, '3') + ";;M"}) {
        EXPECT_EQ(burst(sequence + "x"), (std::vector<std::string>{"E 00", "C 78"}));
        // The last cut equals the length, so the second read then holds the x alone.
        for (std::size_t cut = 1; cut <= sequence.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<platform::KeyEvent> keys;
            platform::decodeBytes(decoder, bytesOf(sequence).first(cut), keys);
            platform::decodeBytes(decoder, bytesOf(sequence + "x").subspan(cut), keys);
            EXPECT_EQ(describe(keys), (std::vector<std::string>{"E 00", "C 78"})) << cut;
        }
    }
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePageByte) {
    struct Case {
        const char* bytes;
        const char* key;
    };
    // The key carries the code page's byte, not the Unicode number: é is U+00E9 but gives 82. A
    // character that cannot be typed gives one E 00 in all, not one for each of its UTF-8 bytes.
    const Case cases[] = {
        {"\xc3\xa9", "C 82"},          // é
        {"\xe2\x98\xba", "E 00"},      // ☺ shows byte 1 but does not type it
        {"\xe2\x8c\x82", "C 7F"},      // ⌂ is byte 127
        {"\xc3\x9f", "C E1"},          // ß
        {"\xc2\xa0", "C FF"},          // no-break space
        {"\xe2\x96\x91", "C B0"},      // ░
        {"\xe2\x82\xac", "E 00"},      // € is not in the code page
        {"\xf0\x9d\x84\x9e", "E 00"},  // a character beyond the basic plane
    };
    for (const Case& c : cases) EXPECT_EQ(burst(c.bytes), std::vector<std::string>{c.key}) << c.key;
}

TEST(KeyDecoder, InvalidUtf8IsKeysWithoutMeaningAndSpoilsNothingAfter) {
    // The kinds in turn: continuation bytes with no start, bytes that UTF-8 does not use, overlong
    // forms, a surrogate, values beyond U+10FFFF, and characters cut short by the x or by another
    // lead byte.
    const char* invalid[] = {
        "\x80",
        "\xbf",
        "\xff",
        "\xfe",
        "\xc0\xaf",
        "\xc1\x81",
        "\xe0\x80\x80",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xf5\x80\x80\x80",
        "\xc3",
        "\xe2\x98",
        "\xc3\xc3",
    };
    for (const char* bytes : invalid) {
        const auto keys = burst(std::string(bytes) + "x");
        // How many keys the invalid bytes give is left open, but there must be at least one before
        // the x. On failure the test has to end here, since back() needs a key to read.
        ASSERT_GE(keys.size(), 2u) << bytes;
        EXPECT_EQ(keys.back(), "C 78");
        for (std::size_t at = 0; at + 1 < keys.size(); ++at) EXPECT_EQ(keys[at], "E 00") << bytes;
    }
}

TEST(KeyDecoder, ResetForgetsWhatIsPending) {
    KeyDecoder decoder;
    std::vector<platform::KeyEvent> keys;
    platform::decodeBytes(decoder, bytesOf("\x1b[1;"), keys);
    ASSERT_TRUE(platform::decoderPending(decoder));
    platform::resetDecoder(decoder);
    EXPECT_FALSE(platform::decoderPending(decoder));
    platform::decodeBytes(decoder, bytesOf("5D"), keys);
    // With the beginning forgotten, 5 and D are plain characters. Had it stayed pending, they
    // would have completed ESC [ 1 ; 5 D, which is Ctrl-Left, a single key.
    EXPECT_EQ(describe(keys), (std::vector<std::string>{"C 35", "C 44"}));
}

}  // namespace
}  // namespace tests::terminal
