/*
 * Reads the command line in one pass, setting options as they come and gathering the operands for
 * a check at the end. The first fault found ends the parse with its message, and no partly filled
 * options leave with it. Rules that tie one option to another wait until the whole line is read,
 * so the order of the options does not matter.
 */
#include "catalog_drafter/draft_options.h"

#include "platform/dos/dos_characters.h"

namespace raken::drafter {

namespace {

// Ties an option's name to the member it fills, so that options taking a plain DOS name share one
// path through the parser. Another such option needs a row in the table below, its name in the
// check for a missing '=' and a line in the usage text.
struct ValueOption {
    std::string_view name;  // "--merge"
    std::optional<std::string> DraftOptions::*field;
};

constexpr ValueOption valueOptions[] = {
    {"--merge", &DraftOptions::mergeCatalog},
    {"--list", &DraftOptions::listPath},
    {"--write", &DraftOptions::writeName},
};

// Starts from a fresh result, whose accepted is false, so options set before the fault are not
// passed on.
ParsedCommandLine refused(std::string error) {
    ParsedCommandLine parsed;
    parsed.error = std::move(error);
    return parsed;
}

// Names are compared exactly, in small letters; "DIZ" gives no source and is refused by the
// caller.
std::optional<Source> sourceNamed(std::string_view name) {
    if (name == "merge") return Source::merge;
    if (name == "diz") return Source::diz;
    if (name == "list") return Source::list;
    return std::nullopt;
}

// "merge,diz,list" in any order, each at most once.
std::optional<std::string> parseSources(std::string_view text, std::vector<Source>& sources) {
    // The default order is dropped first, since a given list replaces it rather than adding to it.
    // The return value is the error, so nullopt means success.
    sources.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For "merge,list" the first turn takes 5 characters and moves start to 6; the second
        // finds no comma and takes the rest. After a trailing comma start equals the size, which
        // substr allows, and the empty name is refused below.
        const std::string_view name = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const std::optional<Source> source = sourceNamed(name);
        if (!source) return "--from takes merge, diz and list, separated by commas, not \"" + std::string(name) + "\"";
        for (Source given : sources) {
            if (given == *source) return "--from names " + std::string(name) + " twice";
        }
        sources.push_back(*source);
        if (comma == std::string_view::npos) return std::nullopt;
        start = comma + 1;
    }
}

// A drive letter, with or without its colon.
std::optional<char> driveOf(std::string_view operand) {
    // "e:" loses its colon and comes out as 'E'; a lone ":" has one character, so it keeps it and
    // fails the letter check.
    if (operand.size() == 2 && operand[1] == ':') operand.remove_suffix(1);
    if (operand.size() != 1) return std::nullopt;
    const char letter = platform::dos::upperCase(operand[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return letter;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    ParsedCommandLine parsed{.accepted = true, .options = {}, .error = {}};
    DraftOptions& options = parsed.options;
    std::vector<std::string_view> operands;
    // These flags are needed because the fields behind them have defaults, which cannot show
    // whether the option was given.
    bool zipGiven = false;
    bool fromGiven = false;
    bool formatGiven = false;
    bool optionsEnded = false;
    for (std::string_view argument : arguments) {
        // An empty argument or a lone "-" is too short for an option and counts as an operand, as
        // does everything after "--", a second "--" included.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--zip") {
            if (zipGiven) return refused("--zip is given twice");
            zipGiven = true;
            options.logger = Logger::zip;
            continue;
        }
        // Reaching this point means that other arguments were given too, since the main answers
        // these two when they stand alone.
        if (argument == "--help" || argument == "--version") {
            return refused(std::string(argument) + " stands alone, without other arguments");
        }
        // The split is at the first '=', so a value may hold more of them: "--write=A=B" gives the
        // value "A=B".
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (equals == std::string_view::npos) {
            // A known name without its value gets a message of its own; anything else, such as
            // "-x", is unknown.
            if (name == "--from" || name == "--format" || name == "--merge" || name == "--list" || name == "--write") {
                return refused(std::string(name) + " takes its value after '=': " + std::string(name) + "=...");
            }
            return refused("unknown option \"" + std::string(argument) + "\"");
        }
        const std::string_view value = argument.substr(equals + 1);
        if (name == "--from") {
            if (fromGiven) return refused("--from is given twice");
            fromGiven = true;
            // An empty value is refused there too, as a source with no name.
            if (std::optional<std::string> error = parseSources(value, options.sources)) return refused(*error);
            continue;
        }
        if (name == "--format") {
            if (formatGiven) return refused("--format is given twice");
            formatGiven = true;
            if (value == "text") {
                options.format = preview::Format::text;
            } else if (value == "tsv") {
                options.format = preview::Format::tsv;
            } else {
                return refused("--format takes text or tsv, not \"" + std::string(value) + "\"");
            }
            continue;
        }
        bool known = false;
        for (const ValueOption& option : valueOptions) {
            if (name != option.name) continue;
            known = true;
            std::optional<std::string>& field = options.*option.field;
            // The optional itself tells whether the option was given before. That works because an
            // empty value is refused and a set field therefore holds a name.
            if (field) return refused(std::string(name) + " is given twice");
            if (value.empty()) return refused(std::string(name) + " needs a DOS name: " + std::string(name) + "=NAME");
            field = std::string(value);
        }
        if (!known) return refused("unknown option \"" + std::string(argument) + "\"");
    }
    if (operands.size() != 2) {
        return refused(operands.size() < 2 ? "DRIVE and SUBDIR are both needed"
                                           : "more than two operands: \"" + std::string(operands[2]) + "\"");
    }
    const std::optional<char> drive = driveOf(operands[0]);
    if (!drive) return refused("DRIVE is one letter (E or E:), not \"" + std::string(operands[0]) + "\"");
    options.drive = *drive;
    // An empty SUBDIR is accepted and becomes the drive's root when the listing builds its path.
    options.subdir = std::string(operands[1]);
    auto used = [&](Source wanted) {
        for (Source source : options.sources) {
            if (source == wanted) return true;
        }
        return false;
    };
    // Checked after the loop because --from may stand behind --merge or --list. A file named for a
    // source that is left out would otherwise be ignored without a word.
    if (options.mergeCatalog && !used(Source::merge)) return refused("--merge is given but --from leaves merge out");
    if (options.listPath && !used(Source::list)) return refused("--list is given but --from leaves list out");
    return parsed;
}

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be local to its source file.
const std::string_view draftUsage =
    "Usage: raken-catalog [--zip] [--from=LIST] [--merge=CATALOG] [--list=PATH]\n"
    "                     [--write=NAME] [--format=text|tsv] DRIVE SUBDIR\n"
    "       raken-catalog --help | --version\n"
    "\n"
    "Drafts the description catalog for a run of raken10 (or raken25 with --zip)\n"
    "on the CD-ROM subdirectory SUBDIR of drive DRIVE: one line per listed file,\n"
    "in the order DIR lists them, in the columns the loggers read, with the\n"
    "description each file's own disc gives it. Review it, then run the logger.\n"
    "\n"
    "  --zip              the ZIP logger's rules: ZIP files only, descriptions\n"
    "                     that end by column 73\n"
    "  --from=LIST        the sources in the order they are tried, of merge, diz\n"
    "                     and list (the default: merge,diz,list)\n"
    "  --merge=CATALOG    keep the lines an existing catalog holds for the files\n"
    "  --list=PATH        a description list (a DOS path) tried before the\n"
    "                     folder's own FILES.BBS, DESCRIPT.ION and 00_INDEX.TXT\n"
    "  --write=NAME       write the catalog as the new DOS file NAME (never over\n"
    "                     an existing one) instead of to standard output\n"
    "  --format=text|tsv  the report on standard error: plain lines (the\n"
    "                     default) or NAME, SOURCE and DESCRIPTION split by tabs\n"
    "  --                 ends the options, for a SUBDIR that begins with '-'\n"
    "\n"
    "Exit status: 0 every listed file got a description, 1 some have none, 2 an\n"
    "error (the drive, the folder, a list or catalog named, the file to write).\n";

}  // namespace raken::drafter
