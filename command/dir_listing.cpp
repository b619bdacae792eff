#include "command/dir_listing.h"

#include "platform/dos/dos_dates.h"

#include <cinttypes>
#include <cstdio>

namespace command {

namespace {

void appendPadded(std::string& line, std::string_view field, std::size_t width) {
    line.append(field.substr(0, width));
    if (field.size() < width) line.append(width - field.size(), ' ');
}

}  // namespace

std::string volumeLine(char drive, const std::optional<std::string>& label) {
    std::string line = std::string(" Volume in drive ") + drive;
    return label ? line + " is " + *label : line + " has no label";
}

std::string serialNumberLine(std::uint32_t serial) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                  static_cast<unsigned>(serial & 0xFFFFu));
    return std::string(" Volume Serial Number is ") + text;
}

std::string directoryOfLine(std::string_view dosFolder) { return std::string(" Directory of ").append(dosFolder); }

std::string entryLine(const ListedEntry& entry) {
    std::string line;
    line.reserve(40);
    appendPadded(line, entry.base, 8);
    line.push_back(' ');
    appendPadded(line, entry.extension, 3);
    char rest[64];
    const std::tm when = platform::dos::nearestDosTime(entry.modified);
    int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
    char half = when.tm_hour < 12 ? 'a' : 'p';
    int month = when.tm_mon + 1;
    int year = when.tm_year % 100;
    if (entry.isDirectory) {
        std::snprintf(rest, sizeof rest, " <DIR>     %02d-%02d-%02d  %2d:%02d%c", month, when.tm_mday, year, hour,
                      when.tm_min, half);
    } else {
        std::snprintf(rest, sizeof rest, "%10" PRIu64 " %02d-%02d-%02d  %2d:%02d%c", entry.size, month, when.tm_mday,
                      year, hour, when.tm_min, half);
    }
    line.append(rest);
    return line;
}

std::string fileCountLine(std::uint64_t files, std::uint64_t bytes) {
    char text[80];
    std::snprintf(text, sizeof text, "%9" PRIu64 " file(s) %10" PRIu64 " bytes", files, bytes);
    return text;
}

std::string freeBytesLine(std::uint64_t freeBytes) {
    char text[80];
    std::snprintf(text, sizeof text, "%28" PRIu64 " bytes free", freeBytes);
    return text;
}

}  // namespace command
