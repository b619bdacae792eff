#pragma once
// The preview under the ZIP logger's rules: each ZIP entry of the listing
// looked up by the logger's own lookup, which reads the catalog afresh from
// its first line and compares names exactly; other entries are not reported.

#include "preview/preview_inputs.h"
#include "preview/preview_report.h"

namespace raken {
struct RunContext;
}

namespace raken::preview {

Report previewZipRun(RunContext& run, const PreviewInputs& inputs);

}  // namespace raken::preview
