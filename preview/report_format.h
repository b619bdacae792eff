#pragma once
// The report as the operator reads it: plain text with a status word at the
// start of each line, every line within 80 columns (a reason that does not
// fit goes on in the lines below, indented); or four tab-separated columns
// (status word, name, row number, reason) for other tools, one line per
// record, ended by a TOTALS line with the counts in its reason column. Bytes
// of names and catalog text are shown as their code page 437 glyphs in
// UTF-8, so that no byte of a catalog can break a line or a column.

#include "preview/preview_report.h"

#include <string>
#include <string_view>

namespace raken::preview {

enum class Format { text, tsv };

inline constexpr std::size_t textWidth = 80;

// rowWord names the numbers: "row" for the catalog table, "line" for the ZIP
// logger's catalog read line by line.
std::string formatReport(const Report& report, Format format, std::string_view rowWord);

// The status word a line begins with.
std::string_view statusWord(Status status);

// The bytes as code page 437 glyphs in UTF-8.
std::string glyphsOf(std::string_view bytes);

// The text (code page 437, one column a byte) broken at blanks into lines of
// at most width columns, each line after the first behind indent blanks; a
// word longer than a line is cut. Each line ends with a line feed.
std::string wrapped(std::string_view text, std::size_t width, std::size_t indent);

// At most width characters of catalog text, for quoting it in a line: cut
// with "..." at its end when longer, trailing blanks dropped.
std::string quotedPart(std::string_view text, std::size_t width);

}  // namespace raken::preview
