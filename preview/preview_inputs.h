#pragma once
// What a preview reads before it judges anything, gathered as the logger
// would meet it: the drive and subdirectory answers taken by the logger's own
// rules, the names of its files (none may be a device, FIFO or device node),
// the listing file's outlook, the listing command run through the same
// interpreter into a pipe (or the old listing the run would read), the
// listing read with the text-file rules from the listing file's name, and the
// catalog's lines as read. Everything that would end the logger's run before
// its listing command, and every listing command that failed, ends the
// preview with a PreviewFailure; the ends the report can show (a listing file
// that cannot be made, a login script that cannot be written, a ZIP catalog
// that is never opened) are told in the inputs.

#include "preview/listing_disk.h"
#include "preview/listing_outlook.h"
#include "preview/login_outlook.h"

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
    bool catalogOnly = false;  // only the catalog is wanted: no listing command is run
};

struct PreviewInputs {
    Rules rules = Rules::catalogLogger;
    std::string drive;  // as the logger takes the answers
    std::string subdir;
    std::string listingCommand;  // without its redirection
    std::string listingName;     // as the logger names the listing file
    std::string listingPath;     // its full DOS path
    std::string listedFolder;    // the full DOS path DIR lists; empty when it is none
    ListingOutlook listing;
    // The run ends when it opens its listing (fate noFile), with this ending ("File not found").
    std::string listingRefusal;
    std::vector<std::string> listingLines;
    std::string loginScriptName;  // as the logger names it; empty where only the catalog is read
    std::string loginScriptPath;  // its full DOS path; empty where the logger refuses the name
    // What the run meets at its login script, when it gets there (its listing opened).
    LoginOutlook login;
    std::string catalogName;  // as the logger names it
    std::string catalogPath;  // its full DOS path
    // The catalog cannot be opened (this ending) where the run never opens
    // it: a ZIP logger's listing without ZIP entries, a listing the run
    // cannot open. catalogLines are then empty.
    std::string catalogRefusal;
    std::vector<std::string> catalogLines;  // as read, whole
    // The catalog's bytes from its first byte 26 on, which no read reaches;
    // empty when it holds none.
    std::string unreadTail;
};

// Gathers the inputs; the listing disk must be the run's disk.
PreviewInputs gatherInputs(RunContext& run, ListingDisk& disk, const PreviewRequest& request);

// The name of the logger of the rules ("raken10").
std::string loggerName(Rules rules);

// Whether the run gets to its pass over the listing: its listing and its
// login script opened, the opening of neither waiting.
bool reachesItsPass(const PreviewInputs& inputs);

// The preview's file numbers, apart from the numbers the loggers' own code
// opens (the catalog table's and the ZIP lookup's).
inline constexpr int previewListingFile = 3;
inline constexpr int previewCatalogFile = 4;

}  // namespace raken::preview
