#pragma once
// The warnings that hold for both loggers: about the catalog, line feeds
// without carriage returns (the lines they end read as one), bytes behind a
// byte 26 that no read reaches, a catalog without lines; about the listing
// file, one the run cannot replace; about the login script, one the run
// cannot write; and the entries marked where those files keep the run from
// its records.

#include "preview/preview_inputs.h"
#include "preview/preview_report.h"

#include <optional>
#include <string>
#include <vector>

namespace raken::preview {

std::vector<ReportLine> catalogWarnings(const std::vector<std::string>& catalogLines, const std::string& unreadTail);

// What the run does with a listing file it cannot replace: reads the old
// listing, or ends when it opens it; none for a listing it writes.
std::optional<ReportLine> listingWarning(const PreviewInputs& inputs);

// What the run does with a login script it cannot write: ends when it opens
// it, waits there, or writes its records into a device; none where it writes
// them into its file or never gets there.
std::optional<ReportLine> loginWarning(const PreviewInputs& inputs);

// Marks every entry the run would log or pass over as a NO LINE that says
// why it keeps no record, in the run's order: its listing file cannot be
// opened, its login script cannot be opened or waits, the catalog's own end
// (catalogEnd, "its catalog holds more than 800 lines"), its login script a
// device. Nothing where none holds.
void markWhatKeepsNoRecord(Report& report, const PreviewInputs& inputs,
                           const std::optional<std::string>& catalogEnd = std::nullopt);

// The warning line for a text of the preview's own.
ReportLine warning(std::string text, int row = 0);

}  // namespace raken::preview
