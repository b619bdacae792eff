// The two ends of DOS's span of dates, as whole calendar times.

#include "platform/dos/dos_dates.h"

namespace platform::dos {
namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = 2107;

std::tm calendarTime(int year, int month, int day, int hour, int minute, int second, int weekday, int yearDay) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_wday = weekday;
    when.tm_yday = yearDay;
    return when;
}

}  // namespace

std::tm nearestDosTime(const std::tm& local) {
    const int year = local.tm_year + 1900;
    // 1980-01-01 was a Tuesday; 2107-12-31 is a Saturday, the 365th day of its year.
    if (year < firstYear) return calendarTime(firstYear, 1, 1, 0, 0, 0, 2, 0);
    // DOS counts seconds in steps of two.
    if (year > lastYear) return calendarTime(lastYear, 12, 31, 23, 59, 58, 6, 364);
    return local;
}

}  // namespace platform::dos
