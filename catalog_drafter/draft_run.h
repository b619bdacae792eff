#pragma once
// The drafting run: the folder listed as the loggers will see it, the
// sources read whole (an old catalog, the description lists) read first,
// then each listed file in listing order: the sources of --from tried in
// turn (the first that describes it wins; a file's archive is opened only
// when the sources before it have none), its catalog line and report line
// written at once. Memory follows the listing and what the sources found,
// never the lines written.

#include "catalog_drafter/draft.h"
#include "catalog_drafter/draft_options.h"
#include "catalog_drafter/draft_output.h"
#include "platform/interfaces/local_time.h"

namespace raken {
struct RunContext;
}

namespace raken::drafter {

// Writes the draft to the output and gives its totals; a DraftFailure for
// what stops it (the drive, the folder, a list or catalog the options name)
// before its first line, a RunStopped for an ending signal between lines.
DraftTotals draftCatalog(RunContext& run, const DraftOptions& options, platform::LocalTimeOf localTime,
                         DraftOutput& output);

}  // namespace raken::drafter
