#pragma once
// The catalog logger's view of a directory listing line: which lines are entry
// lines, and the listing name built from the first 12 characters of one.

#include <optional>
#include <string>
#include <string_view>

namespace raken::catalog_logger {

inline constexpr std::size_t listingLineWidth = 12;

// False for an empty line and for one that begins with a blank or a point
// (headings, totals, the "." and ".." entries); every other line is an entry.
bool isEntryLine(std::string_view line);

// The base up to the first blank within characters 1-8, a point, and the last
// three characters of the cut line, blanks included: "CHESS12.ZIP",
// "README.   " for a file without extension. At most 12 characters.
std::string buildListingName(std::string_view cutLine);

// The listing name of a whole listing line, cut to its first 12 characters;
// nullopt when the line is no entry line.
std::optional<std::string> listingNameOfLine(std::string_view line);

}  // namespace raken::catalog_logger
