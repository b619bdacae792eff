#include "preview/preview_run.h"

#include "catalog_logger/catalog_table.h"
#include "preview/catalog_preview.h"
#include "preview/catalog_ruler.h"
#include "preview/ordered_catalog.h"
#include "preview/report_format.h"
#include "preview/run_stop.h"
#include "preview/zip_preview.h"

namespace raken::preview {

namespace {

constexpr int tableRows = catalog_logger::catalogRows - 1;

// Writes the ordered catalog; a catalog the table cannot hold is refused, as
// the run on the written file would end before its pass all the same. The
// line naming the file shows its DOS names as DOS shows their bytes and its
// host path as the host's own bytes, which the host file is named by.
std::string writeOrdered(RunContext& run, const std::string& name, const PreviewInputs& inputs,
                         const CatalogPreview& preview, const std::string& hostFolder) {
    if (preview.overflowed) {
        throw PreviewFailure{"--write-ordered=" + name + ": the catalog holds " +
                             std::to_string(inputs.catalogLines.size()) + " lines, more than the " +
                             std::to_string(tableRows) + "-row table of raken10; a run on the file written would "
                             "end with \"Subscript out of range\" and log nothing, so nothing was written"};
    }
    const FileOfTheRun runsFiles[] = {{"the listing file", inputs.listingPath},
                                      {"the login script", inputs.loginScriptPath}};
    const std::string path =
        writeOrderedCatalog(run, name, orderedLines(inputs.catalogLines, preview.matchingRowsInListingOrder),
                            inputs.unreadTail, runsFiles);
    const std::string dosName = path.substr(path.find_last_of('\\') + 1);
    return "wrote the ordered catalog " + glyphsOf(dosName) + " (" + glyphsOf(path) + "), host file " + hostFolder +
           "/" + dosName;
}

}  // namespace

PreviewOutcome runPreview(RunContext& run, ListingDisk& disk, const PreviewOptions& options,
                          const std::string& hostFolder) {
    const PreviewRequest request{.rules = options.rules,
                                 .driveAnswer = options.drive,
                                 .subdirAnswer = options.subdir,
                                 .catalogOnly = options.columns};
    const PreviewInputs inputs = gatherInputs(run, disk, request);
    if (options.columns) return {catalogRuler(inputs), {}, 0};
    if (options.rules == Rules::zipLogger) {
        const Report report = previewZipRun(run, inputs);
        return {formatReport(report, options.format, "line"), {}, exitStatusOf(report, options.strict)};
    }
    const CatalogPreview preview = previewCatalogRun(run, inputs);
    PreviewOutcome outcome{formatReport(preview.report, options.format, "row"), {},
                           exitStatusOf(preview.report, options.strict)};
    if (options.writeOrdered) outcome.notice = writeOrdered(run, *options.writeOrdered, inputs, preview, hostFolder);
    return outcome;
}

}  // namespace raken::preview
