#pragma once
// The report on standard error and the catalog's bytes. The report is text:
// one line per listed file (its name, where its description came from, the
// description), then the notes, warnings and a totals line; or, with
// --format=tsv, NAME, SOURCE and DESCRIPTION split by tabs, a note or a
// warning with "note" or "warn" as its source. Catalog bytes are shown as
// their code page 437 glyphs in UTF-8.

#include "catalog_drafter/draft.h"
#include "catalog_drafter/draft_options.h"

#include <string>

namespace raken::drafter {

std::string formatReport(const Draft& draft, ReportFormat format);

// The catalog as it is written: each line with CR LF, bytes as they are.
std::string catalogBytes(const Draft& draft);

}  // namespace raken::drafter
