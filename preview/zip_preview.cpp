#include "preview/zip_preview.h"

#include "preview/catalog_checks.h"
#include "preview/name_hints.h"
#include "preview/run_stop.h"
#include "zip_logger/zip_lookup.h"

#include <set>

namespace raken::preview {

namespace {

std::string noLineReason(const PreviewInputs& inputs, std::string_view listingLine, std::string_view entryName) {
    if (isFolderLine(listingLine)) return "a folder";
    for (std::size_t i = 0; i < inputs.catalogLines.size(); ++i) {
        const std::string name = zip_logger::zipCatalogName(inputs.catalogLines[i]);
        const std::string line = std::to_string(i + 1);
        if (differsOnlyInCase(entryName, name)) {
            return "not in the catalog; line " + line + " names " + name + ", which differs only in letter case";
        }
        if (differsOnlyInDashes(entryName, name, false)) {
            return "not in the catalog; line " + line + " names " + name + ", which differs only in - and _";
        }
    }
    return "not in the catalog";
}

}  // namespace

Report previewZipRun(RunContext& run, const PreviewInputs& inputs) {
    Report report;
    std::set<std::string> entryNames;
    for (const std::string& line : inputs.listingLines) {
        if (!zip_logger::isZipEntry(line)) continue;
        const zip_logger::ZipLookupResult found = during("the catalog " + inputs.catalogPath, [&] {
            return zip_logger::lookupZipEntry(run, line, inputs.catalogName);
        });
        entryNames.insert(found.entryName);
        if (found.found) {
            report.entries.push_back(
                {.status = Status::logged, .name = found.entryName, .row = found.lineNumber, .reason = {}});
        } else {
            report.entries.push_back({.status = Status::noLine,
                                      .name = found.entryName,
                                      .row = 0,
                                      .reason = noLineReason(inputs, line, found.entryName)});
        }
    }
    for (std::size_t i = 0; i < inputs.catalogLines.size(); ++i) {
        const std::string name = zip_logger::zipCatalogName(inputs.catalogLines[i]);
        if (!namesAFile(name) || entryNames.contains(name)) continue;
        report.unused.push_back(
            {.status = Status::unused, .name = name, .row = static_cast<int>(i + 1), .reason = "no listed ZIP file"});
    }
    if (entryNames.empty()) report.warnings.push_back(warning("the listing holds no ZIP entries"));
    std::vector<ReportLine> general = catalogWarnings(inputs.catalogLines, inputs.unreadTail);
    report.warnings.insert(report.warnings.end(), general.begin(), general.end());
    return report;
}

}  // namespace raken::preview
