#pragma once
// One preview from its options to its report: the inputs gathered, the
// logger's rules applied, the ordered catalog written when asked for; or,
// with --columns, the catalog under its ruler.

#include "preview/listing_disk.h"
#include "preview/preview_options.h"

#include <string>

namespace raken {
struct RunContext;
}

namespace raken::preview {

struct PreviewOutcome {
    std::string report;  // UTF-8 text, ready for standard output
    std::string notice;  // a line for standard error as it is written (the file written), or empty
    int exitStatus = 0;
};

// Throws PreviewFailure for every error; the run's disk must be the listing
// disk. hostFolder is the current directory's host path, for naming the
// ordered catalog's host file.
PreviewOutcome runPreview(RunContext& run, ListingDisk& disk, const PreviewOptions& options,
                          const std::string& hostFolder);

}  // namespace raken::preview
