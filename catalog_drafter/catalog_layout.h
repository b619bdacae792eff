#pragma once
// The lines of a drafted catalog, in the columns both loggers read: the file
// name from column 1 and a blank at column 13 at the latest, so that even a
// 12-character name ends where the row name ends; the size right-aligned in
// columns 14-21; the date MM-DD-YY in 24-31; the description from column 34,
// cut at a word boundary so the line ends by column 78 (73 for the ZIP
// logger, the last column it reads). Many CD-ROM directory lists of the time
// stand in the same columns, so a drafted catalog doubles as one. Columns are
// counted from 1; texts are code page 437 bytes, kept as they are.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace raken::drafter {

inline constexpr std::size_t descriptionColumn = 34;
inline constexpr std::size_t catalogLastColumn = 78;  // the catalog logger reads to 79
inline constexpr std::size_t zipLastColumn = 73;      // the ZIP logger's last column

// How many characters of description a line holds when it ends by lastColumn.
constexpr std::size_t descriptionRoom(std::size_t lastColumn) { return lastColumn - descriptionColumn + 1; }

// The size as it stands in columns 14-21: the bytes when they fit in 8
// digits, else in the smallest unit (K, M, G, T, P: powers of 1024, rounded
// up) in which it fits in 7 digits, with the unit's letter.
std::string sizeField(std::uint64_t bytes);

// The date MM-DD-YY of a local calendar time, as DIR shows it: one before
// 1980 or after 2107 as the nearest date DOS holds.
std::string dateField(const std::tm& local);

// The longest start of text that fits in room characters and ends at a word
// boundary (the end of the text, or before a blank); a first word longer than
// room is cut at room. Blanks at the ends are not part of the result.
std::string_view cutAtWord(std::string_view text, std::size_t room);

struct CatalogFile {
    std::string_view name;  // "CHESS.ZIP": at most 12 characters
    std::uint64_t size = 0;
    std::tm modified{};            // local time
    std::string_view description;  // already cleaned; cut here to fit
};

// One catalog line without its line end; no blanks at its end, so a file
// without a description ends with its date.
std::string catalogLine(const CatalogFile& file, std::size_t lastColumn);

// The title line: a blank first, so that the loggers match it with nothing,
// then the volume label (when the drive has one) and the subdirectory, cut
// to end by lastColumn.
std::string titleLine(std::string_view volumeLabel, std::string_view dosFolder, std::size_t lastColumn);

}  // namespace raken::drafter
