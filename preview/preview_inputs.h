#pragma once
// What a preview reads before it judges anything, gathered as the logger
// would meet it: the drive and subdirectory answers taken by the logger's own
// rules, the listing command run through the same interpreter into a pipe,
// the listing read with the text-file rules from the listing file's name, and
// the catalog's lines as read. Everything that would end the logger's run
// before its pass over the listing, and every listing command that failed,
// ends the preview with a PreviewFailure.

#include "preview/listing_disk.h"

#include <string>
#include <vector>

namespace raken {
struct RunContext;
}

namespace raken::preview {

enum class Rules { catalogLogger, zipLogger };

struct PreviewRequest {
    Rules rules = Rules::catalogLogger;
    std::string driveAnswer;  // as the operator would type it
    std::string subdirAnswer;
};

struct PreviewInputs {
    std::string drive;  // as the logger takes the answers
    std::string subdir;
    std::string listingCommand;  // without its redirection
    std::vector<std::string> listingLines;
    std::string catalogName;                // as the logger names it
    std::string catalogPath;                // its full DOS path
    std::vector<std::string> catalogLines;  // as read, whole
    // The catalog's bytes from its first byte 26 on, which no read reaches;
    // empty when it holds none.
    std::string unreadTail;
};

// Gathers the inputs; the listing disk must be the run's disk.
PreviewInputs gatherInputs(RunContext& run, ListingDisk& disk, const PreviewRequest& request);

// The preview's file numbers, apart from the numbers the loggers' own code
// opens (the catalog table's and the ZIP lookup's).
inline constexpr int previewListingFile = 3;
inline constexpr int previewCatalogFile = 4;
inline constexpr int orderedCatalogFile = 5;

}  // namespace raken::preview
