#include "preview/catalog_preview.h"

#include "catalog_logger/listing_line.h"
#include "common/files/files.h"
#include "common/run/run_context.h"
#include "preview/catalog_checks.h"
#include "preview/name_hints.h"
#include "preview/run_stop.h"

#include <algorithm>
#include <new>

namespace raken::preview {

namespace {

using catalog_logger::CatalogTable;

constexpr std::size_t rowWidth = catalog_logger::rowWidth;
constexpr int tableRows = catalog_logger::catalogRows - 1;

// The table as the logger loads it; true when the catalog holds more lines
// than the table, where the logger's run ends before it logs anything.
bool loadTable(RunContext& run, const PreviewInputs& inputs, CatalogTable& table) {
    const std::string what = "the catalog " + inputs.catalogPath;
    during(what, [&] { files::openForInput(run, catalog_logger::catalogFile, inputs.catalogName); });
    bool overflowed = false;
    try {
        catalog_logger::loadCatalog(run, table);
    } catch (const RunStopped& stopped) {
        if (stopped.ending.kind != EndingKind::failure || stopped.ending.code != ErrorCode::subscriptOutOfRange) {
            during(what, [&] { throw stopped; });
        }
        overflowed = true;
    }
    during(what, [&] { files::closeFile(run, catalog_logger::catalogFile); });
    return overflowed;
}

std::string rowName(const CatalogTable& table, int row) {
    return catalog_logger::catalogRowName(catalog_logger::rowText(table.lines[static_cast<std::size_t>(row)]));
}

// Every row whose name the logger would take for the listing name, in row order.
std::vector<int> rowsNamed(const CatalogTable& table, std::string_view listingName) {
    std::vector<int> rows;
    for (int row = catalog_logger::findCatalogRow(table, 1, listingName); row != 0;
         row = catalog_logger::findCatalogRow(table, row + 1, listingName)) {
        rows.push_back(row);
    }
    return rows;
}

std::string noLineReason(const CatalogTable& table, std::string_view listingLine, std::string_view listingName) {
    if (isFolderLine(listingLine)) return "a folder";
    if (listingName.find(' ') != std::string_view::npos) return "no three-letter extension";
    for (int row = 1; row <= table.count; ++row) {
        const std::string name = rowName(table, row);
        if (differsOnlyInDashes(listingName, name, true)) {
            return "not in the catalog; row " + std::to_string(row) + " names " + name +
                   ", which differs only in - and _";
        }
    }
    return "not in the catalog";
}

struct Match {
    std::string name;
    int row = 0;
};

}  // namespace

CatalogPreview previewCatalogRun(RunContext& run, const PreviewInputs& inputs) {
    CatalogTable table;
    try {
        table = catalog_logger::makeCatalogTable();
    } catch (const std::bad_alloc&) {
        throw PreviewFailure{"no memory for the catalog table"};
    }
    const bool overflowed = loadTable(run, inputs, table);

    CatalogPreview preview;
    Report& report = preview.report;
    std::vector<bool> rowUsed(static_cast<std::size_t>(table.count) + 1, false);
    std::vector<Match> matches;
    catalog_logger::ResumeSearch search;
    int entryCount = 0;
    for (const std::string& line : inputs.listingLines) {
        const std::optional<std::string> listingName = catalog_logger::listingNameOfLine(line);
        if (!listingName) continue;
        ++entryCount;
        const std::vector<int> rows = rowsNamed(table, *listingName);
        for (int row : rows) rowUsed[static_cast<std::size_t>(row)] = true;
        preview.matchingRowsInListingOrder.insert(preview.matchingRowsInListingOrder.end(), rows.begin(), rows.end());

        const int row = catalog_logger::nextCatalogMatch(table, search, *listingName);
        if (row != 0) {
            matches.push_back({*listingName, row});
            report.entries.push_back({.status = Status::logged, .name = *listingName, .row = row, .reason = {}});
            continue;
        }
        if (!rows.empty()) {
            // The first match past the row moved the resume search beyond it.
            const int passed = rows.front();
            auto hider = std::ranges::find_if(matches, [passed](const Match& m) { return m.row > passed; });
            std::string reason = "passed over by the resume search";
            if (hider != matches.end()) {
                reason = "hidden by row " + std::to_string(hider->row) + " (" + hider->name + ")";
            }
            report.entries.push_back(
                {.status = Status::skipped, .name = *listingName, .row = passed, .reason = std::move(reason)});
            continue;
        }
        report.entries.push_back({.status = Status::noLine,
                                  .name = *listingName,
                                  .row = 0,
                                  .reason = noLineReason(table, line, *listingName)});
    }

    for (int row = 1; row <= table.count; ++row) {
        const std::string name = rowName(table, row);
        if (rowUsed[static_cast<std::size_t>(row)] || !namesAFile(name)) continue;
        report.unused.push_back({.status = Status::unused, .name = name, .row = row, .reason = "no listed file"});
    }

    if (entryCount == 0) report.warnings.push_back(warning("the listing holds no entries"));
    if (overflowed) {
        report.warnings.push_back(warning("the catalog holds " + std::to_string(inputs.catalogLines.size()) +
                                              " lines, more than the " + std::to_string(tableRows) +
                                              " rows of the catalog logger's table: it ends with \"Subscript out of "
                                              "range\" before it logs any file",
                                          tableRows + 1));
        for (ReportLine& entry : report.entries) {
            if (entry.status != Status::logged) continue;
            entry.status = Status::noLine;
            entry.reason = "row " + std::to_string(entry.row) +
                           " matches, but the run ends before it logs: the catalog holds more than " +
                           std::to_string(tableRows) + " lines";
        }
    }
    int cutLines = 0;
    int firstCut = 0;
    for (std::size_t i = 0; i < inputs.catalogLines.size(); ++i) {
        if (inputs.catalogLines[i].size() <= rowWidth) continue;
        if (cutLines++ == 0) firstCut = static_cast<int>(i + 1);
    }
    if (cutLines > 0) {
        report.warnings.push_back(warning(
            std::to_string(cutLines) + (cutLines == 1 ? " catalog line is" : " catalog lines are") +
                " longer than 79 characters and cut at column 79 (first: line " + std::to_string(firstCut) + ")",
            firstCut));
    }
    std::vector<ReportLine> general = catalogWarnings(inputs.catalogLines, inputs.unreadTail);
    report.warnings.insert(report.warnings.end(), general.begin(), general.end());
    return preview;
}

}  // namespace raken::preview
