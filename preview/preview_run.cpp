#include "preview/preview_run.h"

#include "preview/catalog_preview.h"
#include "preview/ordered_catalog.h"
#include "preview/zip_preview.h"

namespace raken::preview {

PreviewOutcome runPreview(RunContext& run, ListingDisk& disk, const PreviewOptions& options) {
    const PreviewRequest request{.rules = options.rules, .driveAnswer = options.drive, .subdirAnswer = options.subdir};
    const PreviewInputs inputs = gatherInputs(run, disk, request);
    if (options.rules == Rules::zipLogger) {
        const Report report = previewZipRun(run, inputs);
        return {formatReport(report, options.format, "line"), exitStatusOf(report)};
    }
    const CatalogPreview preview = previewCatalogRun(run, inputs);
    if (options.writeOrdered) {
        writeOrderedCatalog(run, *options.writeOrdered,
                            orderedLines(inputs.catalogLines, preview.matchingRowsInListingOrder), inputs.unreadTail);
    }
    return {formatReport(preview.report, options.format, "row"), exitStatusOf(preview.report)};
}

}  // namespace raken::preview
