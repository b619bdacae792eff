#pragma once
// The drafting run: the folder listed as the loggers will see it, each
// source of --from tried in turn for the files still without a description
// (the first that describes a file wins), and one catalog line per listed
// file in listing order, behind a title line.

#include "catalog_drafter/draft.h"
#include "catalog_drafter/draft_options.h"
#include "platform/interfaces/local_time.h"

namespace raken {
struct RunContext;
}

namespace raken::drafter {

// The draft, or a DraftFailure for what stops it (the drive, the folder, a
// list or catalog the options name).
Draft draftCatalog(RunContext& run, const DraftOptions& options, platform::LocalTimeOf localTime);

}  // namespace raken::drafter
