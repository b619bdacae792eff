#pragma once
// The command line of raken-catalog:
//   raken-catalog [--zip] [--from=LIST] [--merge=CATALOG] [--list=PATH]
//                 [--write=NAME] [--format=text|tsv] DRIVE SUBDIR
// Options may stand before, between or after the two operands; "--" ends
// them, so a subdirectory may begin with "-". --help and --version, answered
// by the main before this parse, stand alone.

#include "preview/report_format.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raken::drafter {

// The logger whose rules the draft follows.
enum class Logger { catalog, zip };

// Where descriptions come from, tried in the order given.
enum class Source { merge, diz, list };

struct DraftOptions {
    Logger logger = Logger::catalog;
    std::vector<Source> sources{Source::merge, Source::diz, Source::list};
    std::optional<std::string> mergeCatalog;  // DOS names, as typed
    std::optional<std::string> listPath;
    std::optional<std::string> writeName;
    preview::Format format = preview::Format::text;
    char drive = 0;      // upper case
    std::string subdir;  // as typed
};

struct ParsedCommandLine {
    bool accepted = false;
    DraftOptions options;
    std::string error;  // why the line was refused
};

// The arguments after the program's own name.
ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The help from its "Usage:" line to the end of what the program does.
extern const std::string_view draftUsage;

}  // namespace raken::drafter
