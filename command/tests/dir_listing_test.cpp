/*
 * Checks the functions that format the single lines of a DIR listing, without a disk or a child
 * process. Fixed cases compare whole strings first. Then 20000 random entries are compared with
 * printedLine, a second formatter built on snprintf. Because printedLine moves dates into the DOS
 * span with platform::dos::nearestDosTime, the limits of that span are checked on their own,
 * against dates written out by hand.
 */
#include "command/dir_listing.h"

#include "platform/dos/dos_dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>

namespace command {
namespace {

// Takes the numbers as a person writes them and shifts them to what std::tm holds: years since
// 1900 and months from 0. For example, March 1995 becomes tm_year 95 and tm_mon 2. Nothing is
// normalised, and the fields not set stay zero.
std::tm at(int year, int month, int day, int hour, int minute) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    return when;
}

// Another test source in this namespace has a LineCase with other fields. The unnamed namespace
// keeps the two apart when both are linked into one program.
struct LineCase {
    ListedEntry entry;
    std::string line;
};

TEST(DirListingLines, EntryLinesKeepTheirColumns) {
    // The times include both twelves: 0:05 shows as 12:05a and 12:00 as 12:00p. The size
    // 4294967296 is 2 to the 32nd, one more than 32 bits hold, and its ten digits just fill the
    // size field.
    const std::vector<LineCase> cases{
        {{.base = "CHESS12", .extension = "ZIP", .size = 123456, .modified = at(1995, 3, 15, 14, 30)},
         "CHESS12  ZIP    123456 03-15-95   2:30p"},
        {{.base = "README", .extension = "", .size = 0, .modified = at(2001, 12, 1, 0, 5)},
         "README               0 12-01-01  12:05a"},
        {{.base = "A", .extension = "C", .size = 7, .modified = at(1999, 1, 9, 12, 0)},
         "A        C           7 01-09-99  12:00p"},
        {{.base = "ONE2345", .extension = "HP", .size = 4294967296ull, .modified = at(2024, 10, 31, 23, 59)},
         "ONE2345  HP 4294967296 10-31-24  11:59p"},
        {{.base = "SUB", .isDirectory = true, .modified = at(1995, 3, 15, 9, 7)},
         "SUB          <DIR>     03-15-95   9:07a"},
        {{.base = ".", .isDirectory = true, .modified = at(1995, 3, 15, 9, 7)},
         ".            <DIR>     03-15-95   9:07a"},
        {{.base = "..", .isDirectory = true, .modified = at(1995, 3, 15, 10, 0)},
         "..           <DIR>     03-15-95  10:00a"},
    };
    for (const LineCase& c : cases) EXPECT_EQ(entryLine(c.entry), c.line);
}

TEST(DirListingLines, DatesOutsideDosSpanShowItsNearestEnd) {
    EXPECT_EQ(entryLine({.base = "OLD", .size = 1, .modified = at(1900, 1, 1, 0, 0)}),
              "OLD                  1 01-01-80  12:00a");
    // The time of day is replaced along with the date: 1:00 on the first day of 1970 shows as
    // 12:00a, not 1:00a.
    EXPECT_EQ(entryLine({.base = "EPOCH", .isDirectory = true, .modified = at(1970, 1, 1, 1, 0)}),
              "EPOCH        <DIR>     01-01-80  12:00a");
    EXPECT_EQ(entryLine({.base = "LATE", .size = 1, .modified = at(2108, 1, 1, 0, 0)}),
              "LATE                 1 12-31-07  11:59p");
    EXPECT_EQ(entryLine({.base = "LAST", .size = 1, .modified = at(2107, 12, 31, 23, 59)}),
              "LAST                 1 12-31-07  11:59p");
    // One minute into the span nothing is replaced, so 12:01a stays.
    EXPECT_EQ(entryLine({.base = "FIRST", .size = 1, .modified = at(1980, 1, 1, 0, 1)}),
              "FIRST                1 01-01-80  12:01a");
}

TEST(DirListingLines, SizesBeyondTenDigitsWidenOnlyTheSizeField) {
    std::string line =
        entryLine({.base = "HUGE", .extension = "ISO", .size = 12345678901ull, .modified = at(2020, 2, 29, 13, 1)});
    // The name keeps its 12 columns. The eleventh digit uses no blank of the extension; it pushes
    // the date and time one column to the right instead.
    EXPECT_EQ(line.substr(0, 12), "HUGE     ISO");
    EXPECT_EQ(line, "HUGE     ISO12345678901 02-29-20   1:01p");
}

// The entry line as the C library's formatting gives it.
std::string printedLine(const ListedEntry& entry) {
    // Comes before any field is read, because the nearest date can change the month, day, hour and
    // minute as well as the year.
    const std::tm when = platform::dos::nearestDosTime(entry.modified);
    char text[160];
    int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
    int year = when.tm_year % 100;
    char half = when.tm_hour < 12 ? 'a' : 'p';
    // The name is cut to eight characters, then filled up to eight: ABCDEFGHIJ becomes ABCDEFGH,
    // and CHESS12 gains one blank. The extension is treated the same way with three.
    std::string name = std::string(entry.base.substr(0, 8));
    name.resize(8, ' ');
    std::string extension = std::string(entry.extension.substr(0, 3));
    extension.resize(3, ' ');
    if (entry.isDirectory) {
        // The month is added up as long long, since the random test also sets tm_mon to INT_MAX,
        // where adding 1 as an int would overflow.
        std::snprintf(text, sizeof text, "%s %s <DIR>     %02lld-%02d-%02d  %2d:%02d%c", name.c_str(),
                      extension.c_str(), when.tm_mon + 1LL, when.tm_mday, year, hour, when.tm_min, half);
    } else {
        std::snprintf(text, sizeof text, "%s %s%10llu %02lld-%02d-%02d  %2d:%02d%c", name.c_str(), extension.c_str(),
                      static_cast<unsigned long long>(entry.size), when.tm_mon + 1LL, when.tm_mday, year, hour,
                      when.tm_min, half);
    }
    return text;
}

TEST(DirListingLines, EntryLinesAreWhatPrintfGivesForAnySizeAndTime) {
    // The fixed seed gives the same entries on every run, so the index printed on a failure points
    // to the same entry again.
    std::mt19937_64 random(24);
    // The sizes stand where the number of digits changes, above all between 9999999999, which
    // fills the ten columns, and 10000000000, which overflows them. The last value is the largest
    // 64-bit number.
    const std::uint64_t sizes[] = {0, 9, 10, 999999999, 1000000000, 9999999999ull, 10000000000ull, ~0ull};
    const int extremes[] = {0, 1, 9, 10, 11, 12, 13, 23, 59, 99, 100, -1, -13, INT_MAX, INT_MIN};
    for (int i = 0; i < 20000; ++i) {
        auto any = [&random, &extremes]() {
            // About a quarter of the values come from extremes, the rest from 0 to 129. Many are
            // no real month, day or hour; the formatter still has to print them as snprintf does,
            // with more digits or a minus sign.
            return random() % 4 == 0 ? extremes[random() % std::size(extremes)] : static_cast<int>(random() % 130);
        };
        std::tm when{};
        // Any year a time holds: before 1980, DOS's span, after 2107.
        when.tm_year = static_cast<int>(random() % 400) - 100;
        when.tm_mon = any();
        when.tm_mday = any();
        when.tm_hour = any();
        when.tm_min = any();
        // The ten-letter base is longer than its field, so cutting is compared as well as filling.
        const ListedEntry entry{.base = random() % 2 ? "CHESS12" : "ABCDEFGHIJ",
                                .extension = random() % 2 ? "ZIP" : "",
                                .isDirectory = random() % 5 == 0,
                                .size = random() % 3 == 0 ? sizes[random() % std::size(sizes)] : random() % 100000,
                                .modified = when};
        ASSERT_EQ(entryLine(entry), printedLine(entry)) << i;
    }
}

TEST(DirListingLines, HeadingsAndTotalsBeginWithABlank) {
    EXPECT_EQ(volumeLine('E'), " Volume in drive E has no label");
    EXPECT_EQ(volumeLine('E', "CDROM95"), " Volume in drive E is CDROM95");
    // The number prints as eight capital hexadecimal digits, split in the middle; the 5 below
    // shows that leading zeros are kept.
    EXPECT_EQ(serialNumberLine(0x1A2B3C4D), " Volume Serial Number is 1A2B-3C4D");
    EXPECT_EQ(serialNumberLine(0x00000005), " Volume Serial Number is 0000-0005");
    EXPECT_EQ(directoryOfLine("E:\\GAMES"), " Directory of E:\\GAMES");
    // The file count is right-aligned in nine columns and the byte count in ten, so the byte count
    // ends in column 9 + 8 + 1 + 10 = 28, with 8 for " file(s)" and 1 for the blank after it.
    EXPECT_EQ(fileCountLine(12, 123456), "       12 file(s)     123456 bytes");
    EXPECT_EQ(freeBytesLine(98765), "                       98765 bytes free");
    // The free count stands under the byte count.
    EXPECT_EQ(fileCountLine(1, 2).size() - 6, freeBytesLine(3).size() - 11);
}

}  // namespace
}  // namespace command
