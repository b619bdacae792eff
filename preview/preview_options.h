#pragma once
// The command line of raken-preview:
//   raken-preview [--zip] [--format=text|tsv] [--strict] [--write-ordered=NAME] DRIVE SUBDIR
//   raken-preview [--zip] --columns DRIVE SUBDIR
// Options may stand before, between or after the two operands; "--" ends
// them, so a subdirectory may begin with "-". --help and --version, answered
// by the main before this parse, stand alone: among other arguments they are
// refused.

#include "preview/preview_inputs.h"
#include "preview/report_format.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raken::preview {

struct PreviewOptions {
    Rules rules = Rules::catalogLogger;
    Format format = Format::text;
    std::optional<std::string> writeOrdered;  // the DOS name of the ordered catalog, a valid 8.3 name
    bool strict = false;                      // any listed file without a record makes exit status 1
    bool columns = false;                     // show the catalog's first lines under a ruler instead
    std::string drive;                        // the two operands, as typed
    std::string subdir;
};

enum class Action { preview, refused };

struct ParsedCommandLine {
    Action action = Action::refused;
    PreviewOptions options;
    std::string error;  // why the line was refused
};

// The arguments after the program's own name.
ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The help from its "Usage:" line to the end of what the program does; the
// environment entries and the manual pages follow it (about/).
extern const std::string_view previewUsage;

}  // namespace raken::preview
