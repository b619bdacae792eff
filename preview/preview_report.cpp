#include "preview/preview_report.h"

namespace raken::preview {

Totals totalsOf(const Report& report) {
    Totals totals;
    for (const ReportLine& line : report.entries) {
        if (line.status == Status::logged) ++totals.logged;
        if (line.status == Status::skipped) ++totals.skipped;
        if (line.status == Status::noLine) ++totals.noLine;
    }
    totals.unused = static_cast<int>(report.unused.size());
    return totals;
}

std::string totalsText(const Totals& totals) {
    return std::to_string(totals.logged) + " would be logged, " + std::to_string(totals.skipped) +
           " passed over by the resume search, " + std::to_string(totals.noLine) + " without a catalog line, " +
           std::to_string(totals.unused) + (totals.unused == 1 ? " catalog line" : " catalog lines") +
           " without a file";
}

int exitStatusOf(const Report& report) {
    const Totals totals = totalsOf(report);
    return totals.skipped + totals.noLine == 0 ? 0 : 1;
}

}  // namespace raken::preview
