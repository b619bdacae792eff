#pragma once
// The warnings about where a catalog's text stands and what it names, for
// both loggers: file lines whose descriptions do not line up with the
// columns the loggers read (a name ended by a blank within columns 1-13, the
// long text from column 24, the short text from column 34, up to column 79
// or 73), and names that more than one row gives. The layout of the bundled
// catalogs (size in columns 15-21, date in 24-31, description from 34)
// never warns.

#include "preview/preview_report.h"

#include <optional>
#include <string>
#include <vector>

namespace raken::preview {

inline constexpr std::size_t longTextColumn = 24;
inline constexpr std::size_t shortTextColumn = 34;

// One WARN when file lines have their descriptions in other columns: how
// many, the column where most of them start, and what a record would hold.
// names[i] is line i+1's name as the logger takes it; lastColumn the last
// column the logger copies into a record; rowWord "row" or "line".
std::optional<ReportLine> columnWarning(const std::vector<std::string>& lines, const std::vector<std::string>& names,
                                        std::size_t lastColumn, std::string_view rowWord);

// The column (from 1) where the description of a misaligned line starts:
// the text that runs across columns 32-33, back to a gap of two blanks, a
// number or date, or the name; 0 for a line that is aligned.
std::size_t misalignedStart(std::string_view line, std::size_t nameLength);

// One WARN per name that two or more rows give, and the row the run logs
// it from. keys[i] is line i+1's name as the logger compares it (upper-cased
// when letter case never counts, as ignoreCase says), shown[i] as it stands;
// the report's entries tell which rows the run logs.
std::vector<ReportLine> duplicateWarnings(const std::vector<std::string>& keys, const std::vector<std::string>& shown,
                                          const Report& report, bool ignoreCase, std::string_view rowWord);

}  // namespace raken::preview
