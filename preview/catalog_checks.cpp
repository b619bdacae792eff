/*
 * Turns what is already known about the catalog, the listing file and the login script into
 * warning lines, and changes the report's entries where the run would keep no record. The fates in
 * the inputs choose the wording, and nothing is opened or read here. The two file warnings give at
 * most one line each, while the catalog's can give several. Marking works on a report whose
 * entries are already filled in.
 */
#include "preview/catalog_checks.h"

#include <algorithm>

namespace raken::preview {

// The name stays empty because a warning belongs to no listed file. Rows count from 1, so the
// header's default of 0 points at none.
ReportLine warning(std::string text, int row) {
    return {.status = Status::warn, .name = {}, .row = row, .reason = std::move(text)};
}

std::optional<ReportLine> listingWarning(const PreviewInputs& inputs) {
    const std::string start = "the listing file " + inputs.listingName + " " + inputs.listing.why +
                              ": COMMAND.COM says \"" + inputs.listing.complaint + "\", and " + loggerName(inputs.rules);
    if (inputs.listing.fate == ListingFate::oldKept) return warning(start + " reads the old listing it holds");
    if (inputs.listing.fate == ListingFate::noFile) {
        return warning(start + " ends with \"" + inputs.listingRefusal + "\" when it opens it, before its pass");
    }
    // A fate other than the two above gives no warning, and the prepared text is dropped.
    return std::nullopt;
}

std::optional<ReportLine> loginWarning(const PreviewInputs& inputs) {
    const std::string start = "the login script " + inputs.loginScriptName + " " + inputs.login.why + ": " +
                              loggerName(inputs.rules);
    // The switch has no default, so a compiler can point out a fate added later without a case
    // here.
    switch (inputs.login.fate) {
    case LoginFate::endsAtOpening:
        return warning(start + " ends with \"" + inputs.login.ending + "\" when it opens it, before its pass");
    case LoginFate::waitsAtOpening:
        return warning(start + " waits at its opening for a reader, before its pass (a signal ends it there), "
                               "and would write its records to that reader");
    case LoginFate::intoDevice: return warning(start + " writes its records into the device, and no file keeps them");
    case LoginFate::written: break;
    }
    return std::nullopt;
}

// The first condition that holds decides alone, in the order the run meets them. With a listing
// file that cannot be opened and a catalog that is too long, the entries name just the listing
// file.
void markWhatKeepsNoRecord(Report& report, const PreviewInputs& inputs, const std::optional<std::string>& catalogEnd) {
    const std::string login = "its login script " + inputs.loginScriptName + " " + inputs.login.why;
    if (inputs.listing.fate == ListingFate::noFile) {
        endBeforeThePass(report, "its listing file " + inputs.listingName + " " + inputs.listing.why);
    } else if (inputs.login.fate == LoginFate::endsAtOpening) {
        endBeforeThePass(report, login);
    } else if (inputs.login.fate == LoginFate::waitsAtOpening) {
        // A waiting run has not ended, so the entries get a reason of their own here and not the
        // wording for an early end.
        keepNoRecord(report, "the run waits before its pass: " + login + ", whose opening waits for a reader");
    } else if (catalogEnd) {
        endBeforeThePass(report, *catalogEnd);
    } else if (inputs.login.fate == LoginFate::intoDevice) {
        keepNoRecord(report, "the run writes its record into the device: " + login);
    }
}

std::vector<ReportLine> catalogWarnings(const std::vector<std::string>& catalogLines, const std::string& unreadTail) {
    std::vector<ReportLine> warnings;
    int linesWithFeeds = 0;
    std::size_t feeds = 0;
    int firstLine = 0;
    for (std::size_t i = 0; i < catalogLines.size(); ++i) {
        const auto count = static_cast<std::size_t>(std::ranges::count(catalogLines[i], '\n'));
        if (count == 0) continue;
        if (linesWithFeeds++ == 0) firstLine = static_cast<int>(i + 1);
        feeds += count;
    }
    if (feeds > 0) {
        warnings.push_back(warning(
            "the catalog holds " + std::to_string(feeds) + " line feeds without carriage returns (first in line " +
                std::to_string(firstLine) + "): each joins the line it ends to the next, so they read as one line",
            firstLine));
    }
    // The tail's first byte is the byte 26 itself, so a tail of one byte loses nothing, and one of
    // 5 bytes is reported as 4 never read.
    if (unreadTail.size() > 1) {
        const std::string where = catalogLines.empty() ? "before its first line"
                                                        : "after line " + std::to_string(catalogLines.size());
        warnings.push_back(warning("the catalog's text ends at a byte 26 " + where + ": its last " +
                                   std::to_string(unreadTail.size() - 1) + " bytes are never read"));
    }
    if (catalogLines.empty()) warnings.push_back(warning("the catalog holds no lines"));
    return warnings;
}

}  // namespace raken::preview
