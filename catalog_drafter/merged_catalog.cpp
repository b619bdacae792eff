/*
 * Reads an old catalog once and carries over, for each listed file, the line its logger would
 * pick. For raken10 the first rows go whole into a table that is searched as that logger searches;
 * later lines, and all lines for raken25, are kept only when they are the first of a listed name.
 * The choice is made after reading ends, and lines that no file took are counted and shown up to a
 * bound.
 */
#include "catalog_drafter/merged_catalog.h"

#include "catalog_drafter/draft_failure.h"
#include "catalog_drafter/not_regular_files.h"
#include "catalog_logger/catalog_table.h"
#include "catalog_logger/listing_line.h"
#include "common/files/files.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_names.h"
#include "preview/ordered_catalog.h"
#include "preview/run_stop.h"
#include "zip_logger/zip_lookup.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace raken::drafter {

namespace {

constexpr int oldCatalogFile = 6;
constexpr int tableRows = catalog_logger::catalogRows - 1;
constexpr std::size_t namedLinesShown = 200;
constexpr std::size_t shownLineWidth = 50;

// The name a listed file is matched by: raken10's listing name upper-cased,
// raken25's entry name as it stands.
std::string matchName(const platform::DosDirectoryEntry& file, Logger logger) {
    // The result is compared for equality with what lineName gives, so both must treat letter case
    // alike for each logger.
    const std::string start = listingLineStart(file);
    return logger == Logger::catalog ? upperCased(catalog_logger::buildListingName(start))
                                     : zip_logger::zipEntryName(start);
}

std::string lineName(std::string_view line, Logger logger) {
    return logger == Logger::catalog ? upperCased(catalog_logger::catalogRowName(line))
                                     : zip_logger::zipCatalogName(line);
}

struct Row {
    int lineNumber = 0;
    std::string name;
    std::string line;
};

// raken10's resume search over the first 800 rows, the files in listing
// order; a file it would not reach takes the first row of its name, in or
// after those rows.
std::vector<int> catalogLoggerChoice(const std::vector<Row>& table, const std::vector<std::string>& names,
                                     const std::unordered_map<std::string, int>& firstBeyond) {
    // A value of 0 means no line, a positive one is a table row plus one, and a negative one is a
    // position in the rows beyond, also counted from one so that it can't be mistaken for 0.
    std::vector<int> chosen(names.size(), 0);
    std::size_t resume = 0;
    for (std::size_t f = 0; f < names.size(); ++f) {
        for (std::size_t row = resume; row < table.size(); ++row) {
            if (table[row].name == names[f]) {
                chosen[f] = static_cast<int>(row) + 1;
                // The next search starts on the row just taken, not after it, so a following file
                // of the same name finds the same row.
                resume = row;
                break;
            }
        }
        if (chosen[f] != 0) continue;
        // Rows from resume on were searched above, so only the earlier ones are left; resume stays
        // where it is. With rows A, C, B and files A, B, C, the choices are 1, 3 and 2: C is found
        // behind the resume point.
        for (std::size_t row = 0; row < resume && chosen[f] == 0; ++row) {
            if (table[row].name == names[f]) chosen[f] = static_cast<int>(row) + 1;
        }
        if (chosen[f] == 0) {
            auto beyond = firstBeyond.find(names[f]);
            if (beyond != firstBeyond.end()) chosen[f] = -beyond->second;  // an index into the rows beyond
        }
    }
    return chosen;
}

// The lines not carried over, the first of them by line number, kept to a
// bound however many there are.
struct NotCarried {
    std::vector<std::pair<int, std::string>> lines;
    int count = 0;

    void add(const Row& row) {
        ++count;
        lines.emplace_back(row.lineNumber, row.line.substr(0, shownLineWidth));
        // Trimming waits for 401 entries and cuts them to 200, so the sort doesn't run on each
        // add. A line dropped here has 200 lower line numbers before it and can't belong to the
        // final list.
        if (lines.size() > 2 * namedLinesShown) keepFirst();
    }

    void keepFirst() {
        std::ranges::sort(lines);
        if (lines.size() > namedLinesShown) lines.resize(namedLinesShown);
    }
};

}  // namespace

// Fills kept in the order of files, with no entry for a file that has no line. A name that
// resolves to a device, or a path with no regular file, ends in a DraftFailure.
OldCatalog readOldCatalog(RunContext& run, std::string_view name, const std::vector<platform::DosDirectoryEntry>& files,
                          Logger logger) {
    OldCatalog catalog;
    const std::string shown = "--merge=" + std::string(name);
    catalog.path = preview::during(shown + ": no valid DOS name",
                                   [&] { return files::resolveFileName(run, name, CallSite::here()); });
    if (platform::deviceOf(catalog.path) != platform::Device::none) {
        throw DraftFailure{shown + ": " + catalog.path + " names a device, not a catalog"};
    }
    // Each file's name as the logger matches it, and the files sorted by it.
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const platform::DosDirectoryEntry& file : files) names.push_back(matchName(file, logger));
    // Positions are sorted rather than names, because names must stay in listing order for the
    // choice below.
    std::vector<std::uint32_t> byName(files.size());
    std::iota(byName.begin(), byName.end(), 0u);
    std::ranges::sort(byName, [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    auto listed = [&](const std::string& rowName) {
        return std::ranges::binary_search(byName, rowName, std::less{}, [&](std::uint32_t f) -> const std::string& {
            return names[f];
        });
    };

    // The table rows and, beyond them (and for raken25 everywhere), only the
    // first line of each listed name: memory follows the listing, not the catalog.
    std::vector<Row> table;
    std::vector<Row> kept;
    std::unordered_map<std::string, int> firstKept;
    NotCarried notCarried;
    try {
        files::openForInput(run, oldCatalogFile, name);
        std::string line;
        while (!files::atEnd(run, oldCatalogFile)) {
            files::readLineInto(run, oldCatalogFile, 0, line);
            ++catalog.lineCount;
            Row row{catalog.lineCount, lineName(line, logger), std::string(preview::withoutClosingFeeds(line))};
            // Table rows are stored even when their name isn't listed; their number is bounded by
            // tableRows, and the unused ones are reported after the choice.
            if (logger == Logger::catalog && catalog.lineCount <= tableRows) {
                table.push_back(std::move(row));
                continue;
            }
            if (listed(row.name) && !firstKept.contains(row.name)) {
                // The position is taken before the push, so the first kept row is stored as 1. The
                // name is copied into the map before row is moved away.
                firstKept.emplace(row.name, static_cast<int>(kept.size()) + 1);
                kept.push_back(std::move(row));
            } else {
                notCarried.add(row);
            }
        }
        files::closeFile(run, oldCatalogFile);
    } catch (const NotRegularFile&) {
        throw DraftFailure{shown + ": " + catalog.path + " is " + notRegularText(run.host.disk, catalog.path) +
                           ", not a catalog"};
    } catch (const preview::RunStopped& stopped) {
        preview::during(shown + ": " + catalog.path, [&] { throw stopped; });
    }

    std::vector<bool> used(table.size(), false);
    std::vector<bool> keptUsed(kept.size(), false);
    const std::vector<int> chosen =
        logger == Logger::catalog ? catalogLoggerChoice(table, names, firstKept) : std::vector<int>(files.size(), 0);
    for (std::size_t f = 0; f < files.size(); ++f) {
        const Row* row = nullptr;
        if (logger == Logger::catalog && chosen[f] > 0) {
            row = &table[static_cast<std::size_t>(chosen[f] - 1)];
            used[static_cast<std::size_t>(chosen[f] - 1)] = true;
        } else {
            auto found = firstKept.find(names[f]);
            // For raken10 the rows beyond count only when the table had no match. Files with equal
            // names share one row here too.
            if (found != firstKept.end() && (logger == Logger::zip || chosen[f] < 0)) {
                row = &kept[static_cast<std::size_t>(found->second - 1)];
                keptUsed[static_cast<std::size_t>(found->second - 1)] = true;
            }
        }
        if (row != nullptr) catalog.kept.push_back({static_cast<std::uint32_t>(f), row->lineNumber, row->line});
    }
    for (std::size_t r = 0; r < table.size(); ++r) {
        if (!used[r]) notCarried.add(table[r]);
    }
    // A kept row can go unused: when a raken10 file takes its line from the table, a line of the
    // same name further down was kept while reading but is reported here as not carried over.
    for (std::size_t r = 0; r < kept.size(); ++r) {
        if (!keptUsed[r]) notCarried.add(kept[r]);
    }
    // Lines beyond the table were added during reading, before the unused table rows, so the list
    // needs this last sort and cut even if it never reached the bound in add.
    notCarried.keepFirst();
    for (const auto& [number, text] : notCarried.lines) {
        catalog.notCarried.push_back("line " + std::to_string(number) + ": " + text);
    }
    // The count covers the dropped lines as well: with 1000 lines not carried over, 200 are shown
    // and the count is 1000.
    catalog.notCarriedCount = notCarried.count;
    return catalog;
}

}  // namespace raken::drafter
