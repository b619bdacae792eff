/*
 * Foretells what a run would log by giving the listing's names, in order, to the logger's own
 * table and search functions. The catalog is loaded first, then each listing entry becomes logged,
 * skipped or without a line, and the rows no entry named are gathered as unused. The resume search
 * carries its state from one entry to the next, so the order of the entries decides the result.
 * Marking the files that keep the run from its records comes after the entries and before the
 * warnings, because the duplicate check reads the final statuses.
 */
#include "preview/catalog_preview.h"

#include "catalog_logger/listing_line.h"
#include "common/files/files.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"
#include "preview/catalog_checks.h"
#include "preview/catalog_columns.h"
#include "preview/listing_hosts.h"
#include "preview/name_hints.h"
#include "preview/run_stop.h"

#include <algorithm>
#include <new>

namespace raken::preview {

namespace {

using catalog_logger::CatalogTable;

constexpr std::size_t rowWidth = catalog_logger::rowWidth;
// Rows count from 1 and 0 means no row, so one element of the table holds no line.
constexpr int tableRows = catalog_logger::catalogRows - 1;
constexpr std::size_t rowNameColumns = 13;

// The table as the logger loads it; true when the catalog holds more lines
// than the table, where the logger's run ends before it logs anything.
bool loadTable(RunContext& run, const PreviewInputs& inputs, CatalogTable& table) {
    // This text goes with each file step, so that a stop there can be reported together with the
    // catalog it concerns.
    const std::string what = "the catalog " + inputs.catalogPath;
    during(what, [&] { files::openForInput(run, catalog_logger::catalogFile, inputs.catalogName); });
    bool overflowed = false;
    try {
        catalog_logger::loadCatalog(run, table);
    } catch (const RunStopped& stopped) {
        // Only a subscript out of range means that the table is full. Another stop is thrown again
        // inside during, so it carries the catalog's name like the other steps.
        if (stopped.ending.kind != EndingKind::failure || stopped.ending.code != ErrorCode::subscriptOutOfRange) {
            during(what, [&] { throw stopped; });
        }
        overflowed = true;
    }
    // An overflow falls through to this point, so the file is closed after it as well.
    during(what, [&] { files::closeFile(run, catalog_logger::catalogFile); });
    return overflowed;
}

// Every row whose name the logger would take for the listing name, in row order.
std::vector<int> rowsNamed(const CatalogTable& table, std::string_view listingName) {
    // Searching again from row + 1 also finds repeated names. It does not touch the resume search,
    // so asking for these rows cannot change what the run would log.
    std::vector<int> rows;
    for (int row = catalog_logger::findCatalogRow(table, 1, listingName); row != 0;
         row = catalog_logger::findCatalogRow(table, row + 1, listingName)) {
        rows.push_back(row);
    }
    return rows;
}

// The rows' names and texts as the table holds them (79 characters, cut or
// filled), from row 1.
struct TableRows {
    // Both lists start at table row 1, so row r is at index r - 1.
    std::vector<std::string> names;
    std::vector<std::string> texts;
};

TableRows rowsOf(const CatalogTable& table) {
    TableRows rows;
    for (int row = 1; row <= table.count; ++row) {
        // The view points into the table, and emplace_back copies it into a string of its own.
        const std::string_view text = catalog_logger::rowText(table.lines[static_cast<std::size_t>(row)]);
        rows.names.push_back(catalog_logger::catalogRowName(text));
        rows.texts.emplace_back(text);
    }
    return rows;
}

ReportLine noLine(std::string_view listingName, std::string reason, int row = 0, bool isFolder = false) {
    return {.status = Status::noLine, .name = std::string(listingName), .row = row, .reason = std::move(reason),
            .isFolder = isFolder};
}

ReportLine withoutALine(const HintIndex& hints, const TableRows& rows, const std::vector<std::string>& lines,
                        ListingHosts& hosts, std::string_view listingLine, std::string_view listingName) {
    const bool folder = isFolderLine(listingLine);
    // A blank in the name is tested first, for files and folders alike. Folders are then settled
    // before the hints, so a host name is looked up for files alone.
    if (listingName.find(' ') != std::string_view::npos) {
        return noLine(listingName, folder ? "a folder" : "no three-letter extension", 0, folder);
    }
    if (folder) return noLine(listingName, "a folder named like a file, not in the catalog", 0, true);
    if (auto hint = hintFor(hints, rows.names, lines, listingName, hosts.hostNameOf(listingName))) {
        return noLine(listingName, std::move(hint->reason), hint->row);
    }
    return noLine(listingName, "not in the catalog");
}

// A logged entry, kept so that a skipped one can name the row that hid it.
struct Match {
    std::string name;
    int row = 0;
};

std::vector<ReportLine> tableWarnings(const PreviewInputs& inputs, bool overflowed) {
    std::vector<ReportLine> warnings;
    if (overflowed) {
        // The warning points at the first line that has no row left in the table.
        warnings.push_back(warning("the catalog " + inputs.catalogName + " holds " +
                                       std::to_string(inputs.catalogLines.size()) + " lines, more than the " +
                                       std::to_string(tableRows) + "-row table of raken10: its run ends with "
                                       "\"Subscript out of range\" before its pass and logs no file",
                                   tableRows + 1));
    }
    int cutLines = 0;
    int firstCut = 0;
    for (std::size_t i = 0; i < inputs.catalogLines.size(); ++i) {
        // The input lines are measured because the table's texts are already cut. A line of
        // exactly 79 characters loses nothing and is not counted.
        if (inputs.catalogLines[i].size() <= rowWidth) continue;
        if (cutLines++ == 0) firstCut = static_cast<int>(i + 1);
    }
    if (cutLines > 0) {
        warnings.push_back(warning(
            std::to_string(cutLines) + (cutLines == 1 ? " catalog line is" : " catalog lines are") +
                " longer than 79 characters and cut at column 79 (first: line " + std::to_string(firstCut) + ")",
            firstCut));
    }
    return warnings;
}

}  // namespace

CatalogPreview previewCatalogRun(RunContext& run, const PreviewInputs& inputs) {
    CatalogTable table;
    try {
        table = catalog_logger::makeCatalogTable();
    } catch (const std::bad_alloc&) {
        // Failing to get the table is reported as the preview's own failure and not as something
        // the run would do.
        throw PreviewFailure{"no memory for the catalog table"};
    }
    CatalogPreview preview;
    // A refused catalog is not loaded, and no overflow is claimed for it.
    if (inputs.catalogRefusal.empty()) preview.overflowed = loadTable(run, inputs, table);
    const TableRows rows = rowsOf(table);
    const HintIndex hints = makeHintIndex(rows.names, inputs.catalogLines, true, rowNameColumns);
    ListingHosts hosts(run.host.disk, inputs.listedFolder);

    Report& report = preview.report;
    // One element more than there are rows lets a row number serve as the index.
    std::vector<bool> rowUsed(static_cast<std::size_t>(table.count) + 1, false);
    std::vector<Match> matches;
    catalog_logger::ResumeSearch search;
    int entryCount = 0;
    for (const std::string& line : inputs.listingLines) {
        const std::optional<std::string> listingName = catalog_logger::listingNameOfLine(line);
        // Lines that yield no name are no entries and count for nothing, not even for the warning
        // about an empty listing.
        if (!listingName) continue;
        ++entryCount;
        const std::vector<int> named = rowsNamed(table, *listingName);
        // Every matching row counts as used, even when the entry turns out skipped. A row is thus
        // unused when no listed file names it, not merely when it is not logged.
        for (int row : named) rowUsed[static_cast<std::size_t>(row)] = true;
        preview.matchingRowsInListingOrder.insert(preview.matchingRowsInListingOrder.end(), named.begin(),
                                                  named.end());

        // This call moves the shared search, so it must be made once per entry and in listing
        // order.
        const int row = catalog_logger::nextCatalogMatch(table, search, *listingName);
        if (row != 0) {
            matches.push_back({*listingName, row});
            report.entries.push_back({.status = Status::logged, .name = *listingName, .row = row, .reason = {}});
            continue;
        }
        if (!named.empty()) {
            // The first match past the row moved the resume search beyond it.
            const int passed = named.front();
            // Matches are in listing order, so this finds the earliest one beyond the passed row.
            // With A in row 1 and C in row 3, a listing of C, then A logs C and skips A as "hidden
            // by row 3 (C)".
            auto hider = std::ranges::find_if(matches, [passed](const Match& m) { return m.row > passed; });
            std::string reason = "behind the resume search";
            if (hider != matches.end()) {
                reason = "hidden by row " + std::to_string(hider->row) + " (" + hider->name + ")";
            }
            report.entries.push_back(
                {.status = Status::skipped, .name = *listingName, .row = passed, .reason = std::move(reason)});
            continue;
        }
        report.entries.push_back(withoutALine(hints, rows, inputs.catalogLines, hosts, line, *listingName));
    }

    for (int row = 1; row <= table.count; ++row) {
        const std::string& name = rows.names[static_cast<std::size_t>(row - 1)];
        // Rows whose text does not name a file, such as headings, are not reported as unused.
        if (rowUsed[static_cast<std::size_t>(row)] || !namesAFile(name)) continue;
        report.unused.push_back({.status = Status::unused, .name = name, .row = row, .reason = "no listed file"});
    }

    // Entries lose their logged status here when the run keeps no record, and the duplicate
    // warnings below then say that no row is used.
    markWhatKeepsNoRecord(report, inputs,
                          preview.overflowed ? std::optional("its catalog holds more than " +
                                                             std::to_string(tableRows) + " lines")
                                             : std::nullopt);

    std::vector<ReportLine>& warnings = report.warnings;
    if (const std::optional<ReportLine> listing = listingWarning(inputs)) warnings.push_back(*listing);
    if (const std::optional<ReportLine> login = loginWarning(inputs)) warnings.push_back(*login);
    if (entryCount == 0) warnings.push_back(warning("the listing holds no entries"));
    for (ReportLine& line : tableWarnings(inputs, preview.overflowed)) warnings.push_back(std::move(line));
    std::vector<std::string> keys;
    // The duplicate check is told to ignore case, and it expects keys that are already
    // upper-cased.
    for (const std::string& name : rows.names) keys.push_back(upperCased(name));
    for (ReportLine& line : duplicateWarnings(keys, rows.names, report, true, "row")) {
        warnings.push_back(std::move(line));
    }
    // The table's texts are passed rather than the input lines, so what the warning quotes is what
    // the logger holds after cutting at column 79.
    if (auto columns = columnWarning(rows.texts, rows.names, rowWidth, "row")) warnings.push_back(*columns);
    // Without this test, a catalog that was refused could be reported as one that holds no lines.
    if (inputs.catalogRefusal.empty()) {
        for (ReportLine& line : catalogWarnings(inputs.catalogLines, inputs.unreadTail)) warnings.push_back(std::move(line));
    }
    return preview;
}

}  // namespace raken::preview
