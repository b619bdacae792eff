/*
 * Turns one listing and one catalog, both already split into lines, into the ZIP logger's report.
 * The catalog names are extracted first, one per catalog line, so index i means row i + 1 in both
 * vectors. Each ZIP entry of the listing then goes through the lookup and becomes a logged line
 * or, by way of withoutALine, a line with its reason. The names met on the way decide which
 * catalog lines are unused. Warnings come last, since the duplicate check needs the entries
 * already reported.
 */
#include "preview/zip_preview.h"

#include "common/run/run_context.h"
#include "preview/catalog_checks.h"
#include "preview/catalog_columns.h"
#include "preview/listing_hosts.h"
#include "preview/name_hints.h"
#include "preview/run_stop.h"
#include "zip_logger/zip_lookup.h"

#include <set>

namespace raken::preview {

namespace {

// Both texts of a record stop here: 40 characters from offset 33 and 50 from offset 23 each end at
// column 73.
constexpr std::size_t lastRecordColumn = 73;
constexpr std::size_t catalogNameColumns = 12;

// A folder is settled first, so it gets no hint even where a catalog line resembles its name. Row
// 0 stands for no catalog line, as real rows count from 1.
ReportLine withoutALine(const HintIndex& hints, const std::vector<std::string>& names,
                        const std::vector<std::string>& lines, ListingHosts& hosts, std::string_view listingLine,
                        const std::string& entryName) {
    ReportLine line{.status = Status::noLine, .name = entryName, .row = 0, .reason = {}, .isFolder = false};
    if (isFolderLine(listingLine)) {
        line.isFolder = true;
        line.reason = "a folder named like a ZIP file, not in the catalog";
    } else if (auto hint = hintFor(hints, names, lines, entryName, hosts.hostNameOf(entryName))) {
        line.row = hint->row;
        line.reason = std::move(hint->reason);
    } else {
        line.reason = "not in the catalog";
    }
    return line;
}

}  // namespace

Report previewZipRun(RunContext& run, const PreviewInputs& inputs) {
    Report report;
    std::vector<std::string> names;
    for (const std::string& line : inputs.catalogLines) names.push_back(zip_logger::zipCatalogName(line));
    const HintIndex hints = makeHintIndex(names, inputs.catalogLines, false, catalogNameColumns);
    ListingHosts hosts(run.host.disk, inputs.listedFolder);
    const bool lookUp = inputs.catalogRefusal.empty();

    std::set<std::string> entryNames;
    for (const std::string& line : inputs.listingLines) {
        if (!zip_logger::isZipEntry(line)) continue;
        // With a refused catalog this value stands as it is: not found, under the name taken from
        // the listing line.
        zip_logger::ZipLookupResult found{.found = false, .entryName = zip_logger::zipEntryName(line),
                                          .catalogLine = {}, .lineNumber = 0};
        if (lookUp) {
            found = during("the catalog " + inputs.catalogPath,
                           [&] { return zip_logger::lookupZipEntry(run, line, inputs.catalogName); });
        }
        // Added whether found or not. Two catalog lines of one name both count as used by it, so
        // the second is not reported as unused.
        entryNames.insert(found.entryName);
        if (found.found) {
            report.entries.push_back({.status = Status::logged, .name = found.entryName, .row = found.lineNumber,
                                      .reason = {}, .isFolder = isFolderLine(line)});
        } else {
            report.entries.push_back(withoutALine(hints, names, inputs.catalogLines, hosts, line, found.entryName));
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!namesAFile(names[i]) || entryNames.contains(names[i])) continue;
        report.unused.push_back(
            {.status = Status::unused, .name = names[i], .row = static_cast<int>(i + 1), .reason = "no listed ZIP file"});
    }

    markWhatKeepsNoRecord(report, inputs);

    std::vector<ReportLine>& warnings = report.warnings;
    if (const std::optional<ReportLine> listing = listingWarning(inputs)) warnings.push_back(*listing);
    if (const std::optional<ReportLine> login = loginWarning(inputs)) warnings.push_back(*login);
    if (entryNames.empty()) warnings.push_back(warning("the listing holds no ZIP entries"));
    if (!lookUp && reachesItsPass(inputs)) {
        warnings.push_back(warning("the catalog " + inputs.catalogPath + " cannot be opened (" +
                                   inputs.catalogRefusal + "), but raken25 never opens it: the listing holds no "
                                   "ZIP entry"));
    }
    for (ReportLine& line : duplicateWarnings(names, names, report, false, "line")) {
        warnings.push_back(std::move(line));
    }
    if (auto columns = columnWarning(inputs.catalogLines, names, lastRecordColumn, "line")) {
        warnings.push_back(*columns);
    }
    if (inputs.catalogRefusal.empty()) {
        for (ReportLine& line : catalogWarnings(inputs.catalogLines, inputs.unreadTail)) warnings.push_back(std::move(line));
    }
    return report;
}

}  // namespace raken::preview
