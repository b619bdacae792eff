#include "catalog_drafter/catalog_layout.h"

#include "platform/dos/dos_dates.h"

#include <cstdio>

namespace raken::drafter {

namespace {

constexpr std::size_t nameWidth = 13;  // the name and at least one blank: columns 1-13
constexpr std::size_t sizeWidth = 8;   // columns 14-21
constexpr std::uint64_t largestInSizeField = 99'999'999;
constexpr std::uint64_t largestWithUnit = 9'999'999;  // seven digits and the unit's letter

std::string rightAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string_view withoutBlankEnds(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string sizeField(std::uint64_t bytes) {
    if (bytes <= largestInSizeField) return rightAligned(std::to_string(bytes), sizeWidth);
    // Each step divides by 1024 rounding up, so the field never shows less
    // than the file holds; 2^64 bytes is 16,384 P, so the P always fits.
    std::uint64_t count = bytes;
    for (const char unit : {'K', 'M', 'G', 'T', 'P'}) {
        count = count / 1024 + (count % 1024 != 0 ? 1 : 0);
        if (count <= largestWithUnit || unit == 'P') return rightAligned(std::to_string(count) + unit, sizeWidth);
    }
    return {};  // not reached: the loop returns at P
}

std::string dateField(const std::tm& local) {
    const std::tm shown = platform::dos::nearestDosTime(local);
    char text[16];
    const int year = ((shown.tm_year % 100) + 100) % 100;
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", (shown.tm_mon + 1) % 100, shown.tm_mday % 100, year);
    return text;
}

std::string_view cutAtWord(std::string_view text, std::size_t room) {
    text = withoutBlankEnds(text);
    if (text.size() <= room) return text;
    // The blank at room itself would still leave room characters before it.
    const std::size_t blank = text.rfind(' ', room);
    if (blank == std::string_view::npos || blank == 0) return text.substr(0, room);
    return withoutBlankEnds(text.substr(0, blank));
}

std::string catalogLine(const CatalogFile& file, std::size_t lastColumn) {
    std::string line(file.name.substr(0, nameWidth - 1));
    line.resize(nameWidth, ' ');
    line += sizeField(file.size);
    line += "  ";
    line += dateField(file.modified);
    const std::string_view description = cutAtWord(file.description, descriptionRoom(lastColumn));
    if (!description.empty()) {
        line.resize(descriptionColumn - 1, ' ');
        line += description;
    }
    return line;
}

std::string titleLine(std::string_view volumeLabel, std::string_view dosFolder, std::size_t lastColumn) {
    std::string title = " ";
    if (!volumeLabel.empty()) {
        title += "Volume ";
        title += volumeLabel;
        title += ", ";
    }
    title += dosFolder;
    if (title.size() > lastColumn) title.resize(lastColumn);
    return title;
}

}  // namespace raken::drafter
