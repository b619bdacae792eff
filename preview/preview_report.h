#pragma once
// What a preview found, as plain records: one line per listing entry in
// listing order, the catalog lines no entry used, the warnings, and the
// totals and exit status that follow from them. An entry without a record
// whose row is set is one that a catalog row describes (by the logger's rule
// or by a hint), and so a file the run loses.

#include <string>
#include <string_view>
#include <vector>

namespace raken::preview {

enum class Status { logged, skipped, noLine, unused, warn };

struct ReportLine {
    Status status = Status::logged;
    std::string name;    // the listing name or catalog name, bytes as read
    int row = 0;         // the catalog row or line; 0 when none
    std::string reason;  // bytes in code page 437 where it quotes catalog text
    bool isFolder = false;  // an entry that is a folder, which is no file to log
};

struct Report {
    std::vector<ReportLine> entries;   // logged, skipped, noLine
    std::vector<ReportLine> unused;    // unused
    std::vector<ReportLine> warnings;  // warn
};

struct Totals {
    int logged = 0;
    int skipped = 0;
    int noLine = 0;
    int unused = 0;
    int warnings = 0;
};

Totals totalsOf(const Report& report);

// "19 LOGGED, 1 SKIPPED, 8 NO LINE, 1 UNUSED, 2 WARN": the count of each
// status word, the same words the lines begin with.
std::string totalsText(const Totals& totals);

// The run ends before its pass over the listing: every entry it would have
// logged or passed over becomes a NO LINE with its row that says so, and why
// it ends ("its catalog holds more than 800 lines"); a NO LINE keeps its own
// reason.
void endBeforeThePass(Report& report, std::string_view why);

// The same with the whole reason ("the run waits before its pass: ..."), for
// a run that keeps no record for another cause than its end.
void keepNoRecord(Report& report, std::string_view reason);

// 1 when a file that a catalog row describes would not be logged (a SKIPPED
// entry, a NO LINE with a row); with strict, when any listed file (no
// folder) would not be logged; 0 otherwise.
int exitStatusOf(const Report& report, bool strict);

}  // namespace raken::preview
