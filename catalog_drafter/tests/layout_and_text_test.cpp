// The columns of a drafted line and the cleaning of description texts, as
// tables of cases: every column the loggers read checked by position, and
// the DIZ cleaner on the frames, escapes and control bytes real DIZ files
// carry.

#include "catalog_drafter/catalog_layout.h"
#include "catalog_drafter/description_text.h"
#include "catalog_logger/catalog_table.h"
#include "common/run/bytes.h"
#include "zip_logger/zip_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace raken::drafter {
namespace {

// std::tm counts years from 1900 and months from 0, so 95 and 2 are March 1995. The fields left at
// zero make the time midnight.
std::tm march95() {
    std::tm when{};
    when.tm_year = 95;
    when.tm_mon = 2;
    when.tm_mday = 15;
    return when;
}

TEST(CatalogLine, PutsEveryFieldInItsColumnsAndEndsByTheLastColumn) {
    const struct {
        std::string_view name;
        std::uint64_t size;
        std::string_view description;
        std::size_t lastColumn;
        std::string_view expected;
    } cases[] = {
        {"CHESS.ZIP", 123456, "A chess game", catalogLastColumn, "CHESS.ZIP      123456  03-15-95  A chess game"},
        {"ABCDEFGH.ZIP", 0, "", catalogLastColumn, "ABCDEFGH.ZIP        0  03-15-95"},
        {"README", 99999999, "x", catalogLastColumn, "README       99999999  03-15-95  x"},
        {"BIG.ISO", 100000000, "", catalogLastColumn, "BIG.ISO        97657K  03-15-95"},
        {"HUGE.IMG", 10240000000001, "", catalogLastColumn, "HUGE.IMG     9765626M  03-15-95"},
        // 16 TiB less a block, the largest file of ext4: too many megabytes for the field.
        {"HUGE.IMG", 17592186040320, "", catalogLastColumn, "HUGE.IMG       16384G  03-15-95"},
        {"HUGE.IMG", UINT64_MAX, "", catalogLastColumn, "HUGE.IMG       16384P  03-15-95"},
        // Cut at the last word boundary that ends by column 78 (73).
        {"A.ZIP", 1, "The quick brown fox jumps over the lazy dog and runs away", catalogLastColumn,
         "A.ZIP               1  03-15-95  The quick brown fox jumps over the lazy dog"},
        {"A.ZIP", 1, "The quick brown fox jumps over the lazy dog and runs away", zipLastColumn,
         "A.ZIP               1  03-15-95  The quick brown fox jumps over the lazy"},
        // A first word longer than the room is cut hard.
        {"A.ZIP", 1, std::string_view("Supercalifragilisticexpialidocious-and-then-some-more"), zipLastColumn,
         "A.ZIP               1  03-15-95  Supercalifragilisticexpialidocious-and-t"},
    };
    // The description starts at column 34, which leaves 45 characters up to column 78 and 40 up to
    // 73. The text up to "dog" is 43 long and fits only the first; up to "lazy" it is 39 and fits
    // both.
    for (const auto& c : cases) {
        const std::string line = catalogLine(
            {.name = c.name, .size = c.size, .modified = march95(), .description = c.description}, c.lastColumn);
        EXPECT_EQ(line, c.expected);
        EXPECT_LE(line.size(), c.lastColumn) << line;
        EXPECT_EQ(line[12], ' ') << "column 13 is always a blank: " << line;
        // Offset 23 comes from 12 columns of name, a blank, 8 of size and 2 blanks, so even the
        // shortest line has 31 characters.
        EXPECT_EQ(line.substr(23, 8), "03-15-95");
        // With no description the line stops right after the date at 31 characters, without
        // trailing blanks, so there is nothing behind it to look at.
        if (line.size() > 33) {
            EXPECT_EQ(line.substr(31, 2), "  ");
            EXPECT_EQ(line.substr(33), c.expected.substr(33));
        }
        // The loggers take the name exactly: raken10's row name and raken25's catalog name.
        EXPECT_EQ(upperCased(catalog_logger::catalogRowName(line)), std::string(c.name));
        EXPECT_EQ(zip_logger::zipCatalogName(line), std::string(c.name));
    }
}

// Out of range, the whole date is replaced and not just its year: June 1, 1975 becomes 01-01-80.
// Two digits are all the year gets, so 2107 shows as 07.
TEST(CatalogLine, DatesAsDirShowsThem) {
    const struct {
        int year, month, day;
        std::string_view expected;
    } cases[] = {
        {1995, 3, 15, "03-15-95"}, {1980, 1, 1, "01-01-80"}, {1999, 12, 31, "12-31-99"}, {2000, 1, 1, "01-01-00"},
        {2107, 12, 31, "12-31-07"},
        // Outside what DOS holds: the nearest date it does.
        {1975, 6, 1, "01-01-80"}, {1970, 1, 1, "01-01-80"}, {2150, 6, 1, "12-31-07"},
    };
    for (const auto& c : cases) {
        std::tm when{};
        // Turns the table's plain year into std::tm's count from 1900; 2107 becomes 207, so the
        // year must be taken modulo 100 to fit its field.
        when.tm_year = c.year - 1900;
        when.tm_mon = c.month - 1;
        when.tm_mday = c.day;
        EXPECT_EQ(dateField(when), c.expected) << c.year;
    }
}

// The rooms stand on both sides of a boundary: 7 ends exactly after "two", 8 takes in the blank,
// which must not be left at the end, and 12 falls inside "three". Blanks around the text do not
// use up room, since "  one  " fits into 3. Only a first word that is too long is cut inside.
TEST(CatalogLine, CutsAtWordBoundaries) {
    const struct {
        std::string_view text;
        std::size_t room;
        std::string_view expected;
    } cases[] = {
        {"one two three", 13, "one two three"},
        {"one two three", 12, "one two"},
        {"one two three", 7, "one two"},
        {"one two three", 8, "one two"},
        {"  one  ", 3, "one"},
        {"onetwo three", 3, "one"},
        {"", 5, ""},
        {"a b", 1, "a"},
        {"ab c", 2, "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(cutAtWord(c.text, c.room), c.expected) << c.text << " / " << c.room;
}

TEST(CatalogLine, TitleBeginsWithABlankAndNamesTheVolumeAndTheFolder) {
    EXPECT_EQ(titleLine("PELLAM95", "E:\\GAMES", catalogLastColumn), " Volume PELLAM95, E:\\GAMES");
    EXPECT_EQ(titleLine("", "E:\\GAMES", catalogLastColumn), " E:\\GAMES");
    // One word of 100 letters has no boundary to cut at, so the title is cut hard and fills the
    // line exactly, the leading blank included.
    EXPECT_EQ(titleLine("", std::string(100, 'X'), zipLastColumn).size(), zipLastColumn);
    // The leading blank is what keeps the logger from reading a title as a file's row: its name
    // comes back empty.
    EXPECT_EQ(catalog_logger::catalogRowName(titleLine("V", "E:\\", catalogLastColumn)), "");
}

// Some byte strings are split in two because a hex escape takes every hex digit after it: "\x1b"
// directly followed by "c" would be read as one longer escape. The text with a zero byte is given
// its length, 7, since it would otherwise end at that byte.
TEST(DescriptionText, CleansWhatDizFilesCarry) {
    const struct {
        std::string_view why;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"lines joined with one blank", "Chess 3.0\r\nfor DOS\r\n", "Chess 3.0 for DOS"},
        {"LF and CR alone end lines too", "one\ntwo\rthree", "one two three"},
        {"runs of blanks and tabs fold", "  wide   \t spaced  ", "wide spaced"},
        {"ANSI colours go", "\x1b[1;33mBright\x1b[0m text", "Bright text"},
        {"an OSC title goes", "\x1b]0;title\x07Kept", "Kept"},
        {"a lone escape takes one byte",
         "\x1b"
         "cReset",
         "Reset"},
        {"control bytes go",
         std::string("a\x01\x02\x7f"
                     "b\0c",
                     7),
         "abc"},
        {"box drawing lines are dropped", "\xc9\xcd\xcd\xbb\r\n\xba Doom \xba\r\n\xc8\xcd\xcd\xbc", "\xba Doom \xba"},
        {"lines of only non-letters are dropped", "-=-=-=-\r\n1995\r\nGame\r\n*****", "Game"},
        {"accented letters count and stay", "\x82t\x82", "\x82t\x82"},
        {"byte 26 ends the text",
         "kept\x1a"
         "after",
         "kept"},
        {"an empty file", "", ""},
    };
    // A room of 1000 is more than any case needs, so the table tests the cleaning alone; the two
    // checks after it test the cut.
    for (const auto& c : cases) EXPECT_EQ(cleanedText(c.bytes, 1000), c.expected) << c.why;
    EXPECT_EQ(cleanedText("one two three four", 7), "one two");
    // A megabyte without a blank is a single word, so it is cut hard at exactly 46.
    EXPECT_EQ(cleanedText(std::string(1 << 20, 'x'), 46).size(), 46u);
}

// Pins one rule for each of the 256 byte values, so that a change to one class of bytes cannot
// quietly move another. The letters on both sides show whether a byte was dropped, turned into a
// blank, or took its neighbour with it.
TEST(DescriptionText, SweepsEveryByteAloneBetweenLetters) {
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text = cleanedText(std::string("a") + static_cast<char>(byte) + "b", 100);
        // Bytes 26 and 27 and the line ends and tab are below 32 as well, so they have to be
        // picked out before the general control-byte branch.
        if (byte == 26 || byte == 27) {
            EXPECT_EQ(text, "a") << "the end of the text, or an escape that takes the next byte";
        } else if (byte == '\r' || byte == '\n' || byte == ' ' || byte == '\t') {
            EXPECT_EQ(text, "a b") << byte;
        } else if (byte < 32 || byte == 127) {
            EXPECT_EQ(text, "ab") << byte;
        } else {
            // Bytes from 128 up have to pass unchanged, since they carry the accented letters and
            // box drawing of DOS text.
            EXPECT_EQ(text, std::string("a") + static_cast<char>(byte) + "b") << byte;
        }
    }
}

// Case, brackets and stars around the words make no difference to a placeholder.
TEST(DescriptionText, TellsPlaceholders) {
    for (std::string_view none : {"No description available", "NO DESCRIPTION.", "[none]", "N/A", "*** no desc ***",
                                  "Description not available", "(No description given)"}) {
        EXPECT_TRUE(isPlaceholder(none)) << none;
    }
    // Texts that merely begin like a placeholder must stay descriptions: "None of the above: a
    // quiz" and "No description needed: it's Tetris" both go on to say something. Empty text is
    // not a placeholder either, so callers have to test for it separately.
    for (std::string_view some :
         {"None of the above: a quiz", "No description needed: it's Tetris", "Nano editor", "A game", ""}) {
        EXPECT_FALSE(isPlaceholder(some)) << some;
    }
}

}  // namespace
}  // namespace raken::drafter
