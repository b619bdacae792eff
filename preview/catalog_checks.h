#pragma once
// The warnings that hold for both loggers: about the catalog, line feeds
// without carriage returns (the lines they end read as one), bytes behind a
// byte 26 that no read reaches, a catalog without lines; and about the
// listing file, one the run cannot replace.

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

// The warning line for a text of the preview's own.
ReportLine warning(std::string text, int row = 0);

}  // namespace raken::preview
