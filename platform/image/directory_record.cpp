// Directory records. Numbers are recorded both little- and big-endian; the
// little-endian half is read, as readers of discs have always done, since
// some mastering programs got the other half wrong.

#include "platform/image/directory_record.h"

namespace platform::image {
namespace {

constexpr std::uint32_t sectorSize = 2048;

// The caller guarantees four bytes from `at`. Each byte is widened to unsigned before shifting,
// since a promoted signed int could overflow at the top byte.
std::uint32_t little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year becomes 1969: era 4, year of era 369, day of year 306, day of era
    // 135080. 4 * 146097 + 135080 is 719468, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::int64_t recordedSeconds(std::span<const std::uint8_t, 7> time) {
    bool allZero = true;
    for (std::uint8_t byte : time) allZero = allZero && byte == 0;
    if (allZero) return 0;
    unsigned month = time[1], day = time[2], hour = time[3], minute = time[4], second = time[5];
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return 0;
    std::int64_t seconds =
        daysFromCivil(1900 + std::int64_t{time[0]}, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    auto offset = static_cast<std::int8_t>(time[6]);
    // Local time east of GMT is ahead, so the offset is subtracted: 12:00 with offset 4 is 11:00
    // UTC. An offset outside the range leaves the time as recorded.
    if (offset >= -48 && offset <= 52) seconds -= std::int64_t{offset} * 15 * 60;
    return seconds;
}

std::optional<DirectoryRecord> parseDirectoryRecord(std::span<const std::uint8_t> bytes) {
    // Makes every fixed field below readable, including the identifier length at byte 32.
    if (bytes.size() < smallestRecord) return std::nullopt;
    std::size_t length = bytes[0];
    std::size_t identifierLength = bytes[32];
    // "README.TXT;1" has 12 characters, so its record needs at least 45 bytes; any bytes beyond
    // the identifier are ignored.
    if (length < smallestRecord || length > bytes.size() || identifierLength == 0 || 33 + identifierLength > length) {
        return std::nullopt;
    }
    DirectoryRecord record;
    // Byte 1 is the length of the extended attribute record that precedes the data. The sum is
    // taken in 64 bits so that overflow is detected, not wrapped.
    std::uint64_t extent = std::uint64_t{little32(bytes, 2)} + bytes[1];
    if (extent > UINT32_MAX) return std::nullopt;
    record.extent = static_cast<std::uint32_t>(extent);
    record.size = little32(bytes, 10);
    record.recorded = recordedSeconds(bytes.subspan(18).first<7>());
    record.flags = bytes[25];
    record.interleaved = bytes[26] != 0 || bytes[27] != 0;
    // Copied by length, since the identifier of "." is itself a zero byte.
    record.identifier.assign(reinterpret_cast<const char*>(bytes.data() + 33), identifierLength);
    return record;
}

ParsedDirectory parseDirectory(std::span<const std::uint8_t> bytes, std::size_t maxRecords) {
    ParsedDirectory parsed;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Sectors are counted from the start of `bytes`, which must therefore begin on a sector
        // boundary, as readDiscFolder's pieces do. At 2100 the sector ends at 4096.
        std::size_t sectorEnd = std::min<std::size_t>((at / sectorSize + 1) * sectorSize, bytes.size());
        if (bytes[at] == 0) {
            at = sectorEnd;
            continue;
        }
        // Only the rest of the sector is offered, so a record that would cross into the next one
        // fails to parse.
        std::optional<DirectoryRecord> record = parseDirectoryRecord(bytes.subspan(at, sectorEnd - at));
        // Exactly maxRecords records are accepted; one more marks the directory malformed, with
        // the earlier records kept.
        if (!record || parsed.records.size() == maxRecords) {
            parsed.malformed = true;
            return parsed;
        }
        parsed.records.push_back(std::move(*record));
        // A parsed record is at least smallestRecord long, so the loop always advances.
        at += bytes[at];
    }
    return parsed;
}

}  // namespace platform::image
