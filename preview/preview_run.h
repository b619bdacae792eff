#pragma once
// One preview from its options to its report: the inputs gathered, the
// logger's rules applied, the ordered catalog written when asked for.

#include "preview/listing_disk.h"
#include "preview/preview_options.h"

#include <string>

namespace raken {
struct RunContext;
}

namespace raken::preview {

struct PreviewOutcome {
    std::string report;  // UTF-8 text, ready for standard output
    int exitStatus = 0;
};

// Throws PreviewFailure for every error; the run's disk must be the listing disk.
PreviewOutcome runPreview(RunContext& run, ListingDisk& disk, const PreviewOptions& options);

}  // namespace raken::preview
