#pragma once
// The preview under the ZIP logger's rules: each ZIP entry of the listing
// looked up through the logger's own lookup, logged or without a line (with
// the reason and the line that describes it all the same, as hints of
// letter case and the rest), the catalog lines no entry used, and the
// warnings: descriptions out of their columns, names given twice (the first
// line wins), a catalog never opened, a listing file the run cannot replace.

#include "preview/preview_inputs.h"
#include "preview/preview_report.h"

namespace raken {
struct RunContext;
}

namespace raken::preview {

Report previewZipRun(RunContext& run, const PreviewInputs& inputs);

}  // namespace raken::preview
