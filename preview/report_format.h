#pragma once
// The report as the operator reads it: plain text with a status word at the
// start of each line, or four tab-separated columns (status word, name, row
// number, reason) for other tools; then the totals line. Bytes of names and
// catalog text are shown as their code page 437 glyphs in UTF-8, so that no
// byte of a catalog can break a line or a column.

#include "preview/preview_report.h"

#include <string>
#include <string_view>

namespace raken::preview {

enum class Format { text, tsv };

// rowWord names the numbers: "row" for the catalog table, "line" for the ZIP
// logger's catalog read line by line.
std::string formatReport(const Report& report, Format format, std::string_view rowWord);

// The status word a line begins with.
std::string_view statusWord(Status status);

// The bytes as code page 437 glyphs in UTF-8.
std::string glyphsOf(std::string_view bytes);

}  // namespace raken::preview
