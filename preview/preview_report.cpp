/*
 * Works out the totals, the totals line and the exit status from the entries as they stand, so a
 * report must go through keepNoRecord or endBeforeThePass before it is counted.
 */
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
    totals.warnings = static_cast<int>(report.warnings.size());
    return totals;
}

std::string totalsText(const Totals& totals) {
    return std::to_string(totals.logged) + " LOGGED, " + std::to_string(totals.skipped) + " SKIPPED, " +
           std::to_string(totals.noLine) + " NO LINE, " + std::to_string(totals.unused) + " UNUSED, " +
           std::to_string(totals.warnings) + " WARN";
}

void endBeforeThePass(Report& report, std::string_view why) {
    keepNoRecord(report, "the run ends before its pass: " + std::string(why));
}

void keepNoRecord(Report& report, std::string_view reason) {
    for (ReportLine& entry : report.entries) {
        // A NO LINE keeps its own reason: the run would not log it either way.
        if (entry.status == Status::noLine) continue;
        // The row is left alone: exitStatusOf still finds it and returns 1 for an entry that lost
        // its record here.
        entry.status = Status::noLine;
        entry.reason = reason;
    }
}

int exitStatusOf(const Report& report, bool strict) {
    for (const ReportLine& entry : report.entries) {
        if (entry.status == Status::logged) continue;
        // A NO LINE with row 5 gives 1 even for a folder; one with row 0 gives 1 only under
        // strict, and only when it is no folder.
        if (entry.row != 0 || (strict && !entry.isFolder)) return 1;
    }
    return 0;
}

}  // namespace raken::preview
