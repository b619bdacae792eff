// The listing's lines, put together byte by byte: an entry line is written
// into a buffer on the stack, its numbers turned into digits here, so that a
// listing of thousands of entries costs no formatting call and no allocation
// per line.

#include "command/dir_listing.h"

#include "platform/dos/dos_dates.h"

#include <algorithm>
#include <array>

namespace command {

namespace {

// Appends the number in decimal, at least width characters, filled on the
// left with fill: what printf's "%*d" (fill ' ') and "%0*d" (fill '0') give.
// The two digits of a date or a time take the short way.
char* putNumber(char* at, std::int64_t value, std::size_t width, char fill) {
    if (width == 2 && value >= 0 && value < 100) {
        *at++ = value < 10 ? fill : static_cast<char>('0' + value / 10);
        *at++ = static_cast<char>('0' + value % 10);
        return at;
    }
    std::array<char, 24> digits{};
    std::size_t count = 0;
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t length = count + (negative ? 1 : 0);
    if (fill == ' ')
        for (; width > length; --width) *at++ = ' ';
    if (negative) *at++ = '-';
    if (fill == '0')
        for (; width > length; --width) *at++ = '0';
    while (count > 0) *at++ = digits[--count];
    return at;
}

char* putUnsigned(char* at, std::uint64_t value, std::size_t width) {
    std::array<char, 24> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; width > count; --width) *at++ = ' ';
    while (count > 0) *at++ = digits[--count];
    return at;
}

char* putText(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

// The field cut to its width, filled up with blanks.
char* putField(char* at, std::string_view field, std::size_t width) {
    field = field.substr(0, width);
    at = putText(at, field);
    return std::fill_n(at, width - field.size(), ' ');
}

std::string numberText(std::uint64_t value, std::size_t width) {
    std::array<char, 32> text{};
    return std::string(text.data(), putUnsigned(text.data(), value, width));
}

}  // namespace

std::string volumeLine(char drive, const std::optional<std::string>& label) {
    std::string line = std::string(" Volume in drive ") + drive;
    return label ? line + " is " + *label : line + " has no label";
}

std::string serialNumberLine(std::uint32_t serial) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string line = " Volume Serial Number is ";
    for (int shift = 28; shift >= 0; shift -= 4) {
        line.push_back(hexDigits[(serial >> shift) & 0xFu]);
        if (shift == 16) line.push_back('-');
    }
    return line;
}

std::string directoryOfLine(std::string_view dosFolder) { return std::string(" Directory of ").append(dosFolder); }

std::size_t formatEntryLine(const ListedEntry& entry, std::span<char, longestEntryLine> into) {
    char* at = into.data();
    at = putField(at, entry.base, 8);
    *at++ = ' ';
    at = putField(at, entry.extension, 3);
    const std::tm when = platform::dos::nearestDosTime(entry.modified);
    if (entry.isDirectory) {
        at = putText(at, " <DIR>     ");
    } else {
        at = putUnsigned(at, entry.size, 10);
        *at++ = ' ';
    }
    at = putNumber(at, std::int64_t{when.tm_mon} + 1, 2, '0');
    *at++ = '-';
    at = putNumber(at, when.tm_mday, 2, '0');
    *at++ = '-';
    at = putNumber(at, when.tm_year % 100, 2, '0');
    at = putText(at, "  ");
    at = putNumber(at, when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12, 2, ' ');
    *at++ = ':';
    at = putNumber(at, when.tm_min, 2, '0');
    *at++ = when.tm_hour < 12 ? 'a' : 'p';
    return static_cast<std::size_t>(at - into.data());
}

std::string entryLine(const ListedEntry& entry) {
    std::array<char, longestEntryLine> line{};
    return std::string(line.data(), formatEntryLine(entry, line));
}

std::string fileCountLine(std::uint64_t files, std::uint64_t bytes) {
    return numberText(files, 9) + " file(s) " + numberText(bytes, 10) + " bytes";
}

std::string freeBytesLine(std::uint64_t freeBytes) { return numberText(freeBytes, 28) + " bytes free"; }

}  // namespace command
