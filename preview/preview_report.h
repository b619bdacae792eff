#pragma once
// What a preview found, as plain records: one line per listing entry in
// listing order, the catalog lines no entry used, the warnings, and the
// totals and exit status that follow from them.

#include <string>
#include <vector>

namespace raken::preview {

enum class Status { logged, skipped, noLine, unused, warn };

struct ReportLine {
    Status status = Status::logged;
    std::string name;    // the listing name or catalog name, bytes as read
    int row = 0;         // the catalog row or line; 0 when none
    std::string reason;  // bytes in code page 437 where it quotes a catalog name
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
};

Totals totalsOf(const Report& report);

// "19 would be logged, 1 passed over by the resume search, 8 without a catalog
// line, 1 catalog line without a file".
std::string totalsText(const Totals& totals);

// 0 when every entry would be logged, 1 when at least one would not.
int exitStatusOf(const Report& report);

}  // namespace raken::preview
