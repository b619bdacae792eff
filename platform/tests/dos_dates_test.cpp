// The span of dates DOS holds: every time inside it kept as it is, every one
// outside it the nearest end, swept over the years around both ends.

#include "platform/dos/dos_dates.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace platform::dos {
namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

std::string text(const std::tm& when) {
    char line[32];
    std::strftime(line, sizeof line, "%Y-%m-%d %H:%M:%S", &when);
    return line;
}

// The weekday and day of the year, as the host's calendar has them.
void expectWholeCalendarTime(const std::tm& given) {
    std::tm normal = given;
    normal.tm_isdst = 0;
    ASSERT_NE(timegm(&normal), -1);
    EXPECT_EQ(given.tm_wday, normal.tm_wday) << text(given);
    EXPECT_EQ(given.tm_yday, normal.tm_yday) << text(given);
}

TEST(DosDates, TimesOutsideTheSpanBecomeItsNearestEnd) {
    struct Case {
        std::tm local;
        const char* shown;
    };
    const std::array<Case, 9> cases{{
        {at(1900, 1, 1, 0, 0, 0), "1980-01-01 00:00:00"},
        {at(1970, 1, 1, 1, 0, 0), "1980-01-01 00:00:00"},  // an unrecorded date east of GMT
        {at(1969, 12, 31, 19, 0, 0), "1980-01-01 00:00:00"},  // and west of it
        {at(1979, 12, 31, 23, 59, 59), "1980-01-01 00:00:00"},
        {at(1980, 1, 1, 0, 0, 0), "1980-01-01 00:00:00"},
        {at(1995, 6, 15, 12, 30, 1), "1995-06-15 12:30:01"},
        {at(2107, 12, 31, 23, 59, 59), "2107-12-31 23:59:59"},  // a date DOS holds keeps its time
        {at(2108, 1, 1, 0, 0, 0), "2107-12-31 23:59:58"},
        {at(2155, 12, 31, 23, 59, 59), "2107-12-31 23:59:58"},
    }};
    for (const Case& c : cases) EXPECT_EQ(text(nearestDosTime(c.local)), c.shown) << text(c.local);
}

TEST(DosDates, OnlyYearsOutside1980To2107Change) {
    for (int year = 1900; year <= 2200; ++year) {
        const std::tm local = at(year, 7, 4, 13, 14, 15);
        const std::tm shown = nearestDosTime(local);
        if (year < 1980) {
            EXPECT_EQ(text(shown), "1980-01-01 00:00:00") << year;
        } else if (year > 2107) {
            EXPECT_EQ(text(shown), "2107-12-31 23:59:58") << year;
        } else {
            EXPECT_EQ(text(shown), text(local)) << year;
        }
    }
    expectWholeCalendarTime(nearestDosTime(at(1975, 1, 1, 0, 0, 0)));
    expectWholeCalendarTime(nearestDosTime(at(2200, 1, 1, 0, 0, 0)));
}

}  // namespace
}  // namespace platform::dos
