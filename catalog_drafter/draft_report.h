#pragma once
// The report on standard error, written as the draft goes. The report is
// text: the notes on the draft as a whole, then one line per listed file
// (its name, where its description came from, the description) with the
// notes on that file behind it, then the warnings and a totals line; or,
// with --format=tsv, NAME, SOURCE and DESCRIPTION split by tabs, a note or a
// warning with "note" or "warn" as its source. Catalog bytes are shown as
// their code page 437 glyphs in UTF-8.

#include "catalog_drafter/draft.h"
#include "catalog_drafter/draft_options.h"
#include "catalog_drafter/draft_output.h"

namespace raken::drafter {

class ReportWriter {
public:
    ReportWriter(BlockWriter& out, preview::Format format) : out_(out), format_(format) {}
    void file(const DraftedFile& file);
    void note(const DraftNote& note);
    // The text form's totals line; nothing in the tab-separated form.
    void totals(const DraftTotals& totals);

private:
    BlockWriter& out_;
    preview::Format format_;
};

}  // namespace raken::drafter
