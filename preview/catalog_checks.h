#pragma once
// The warnings about a catalog that hold for both loggers: line feeds
// without carriage returns (the lines they end read as one), bytes behind a
// byte 26 that no read reaches, and a catalog without lines.

#include "preview/preview_report.h"

#include <string>
#include <vector>

namespace raken::preview {

std::vector<ReportLine> catalogWarnings(const std::vector<std::string>& catalogLines, const std::string& unreadTail);

// The warning line for a text of the preview's own.
ReportLine warning(std::string text, int row = 0);

}  // namespace raken::preview
