#pragma once
// The preview under the catalog logger's rules: the listing's entries matched
// against the catalog table through the logger's own resume search, each
// entry logged, passed over (with the row that hid it) or without a line (with
// the reason and, where a row describes it all the same, that row), the
// unused rows, and the warnings of this logger: more lines than its table
// holds, lines cut at column 79, descriptions out of their columns, names
// given twice, a listing file the run cannot replace.

#include "catalog_logger/catalog_table.h"
#include "preview/preview_inputs.h"
#include "preview/preview_report.h"

namespace raken {
struct RunContext;
}

namespace raken::preview {

struct CatalogPreview {
    Report report;
    // The rows of each listed name in listing order, for the ordered catalog.
    std::vector<int> matchingRowsInListingOrder;
    // The catalog holds more lines than the logger's table: its run ends
    // before the pass, on this catalog or on one ordered from it.
    bool overflowed = false;
};

CatalogPreview previewCatalogRun(RunContext& run, const PreviewInputs& inputs);

}  // namespace raken::preview
