/*
 * Turns the arguments into a PreviewOptions, or into one message saying why the line is refused. A
 * single pass from left to right sorts them into options and operands, and the first fault met
 * ends the parse at once. Rules about options that exclude each other, and the number of operands,
 * are checked after the pass, so the order in which the arguments stand makes no difference to
 * them. The usage text at the end states the same rules in words, so a change to an option has to
 * be made in both places.
 */
#include "preview/preview_options.h"

#include "preview/ordered_catalog.h"

namespace raken::preview {

namespace {

constexpr std::string_view formatOption = "--format=";
constexpr std::string_view orderedOption = "--write-ordered=";

// The action stays at its default, Action::refused, and the options are fresh defaults: nothing
// parsed before the fault reaches the caller.
ParsedCommandLine refused(std::string error) {
    ParsedCommandLine parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    ParsedCommandLine parsed{.action = Action::preview, .options = {}, .error = {}};
    PreviewOptions& options = parsed.options;
    std::vector<std::string_view> operands;
    bool zipGiven = false;
    bool formatGiven = false;
    // Sets the flag and reports whether it was set already. With "--zip --zip" the first call
    // finds false and returns nullopt, the second finds true and returns "--zip is given twice".
    // For --strict and --columns the flag passed in is the option's own field, so the same call
    // also switches the option on.
    auto once = [](bool& given, std::string_view option) {
        const bool twice = given;
        given = true;
        return twice ? std::optional<std::string>(std::string(option) + " is given twice") : std::nullopt;
    };
    bool optionsEnded = false;
    for (std::string_view argument : arguments) {
        // The size test comes before argument[0] is read, so an empty argument is never indexed.
        // It also makes an empty argument or a lone "-" an operand. Once "--" was seen everything
        // is an operand, a second "--" included.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--zip") {
            if (auto twice = once(zipGiven, argument)) return refused(*twice);
            options.rules = Rules::zipLogger;
        } else if (argument == "--strict") {
            if (auto twice = once(options.strict, argument)) return refused(*twice);
        } else if (argument == "--columns") {
            if (auto twice = once(options.columns, argument)) return refused(*twice);
        } else if (argument.starts_with(formatOption)) {
            // A flag of its own is needed because --format=text leaves the format at its default:
            // the value alone could show neither a repetition nor that --columns has company.
            if (auto twice = once(formatGiven, "--format")) return refused(*twice);
            std::string_view value = argument.substr(formatOption.size());
            if (value == "text") {
                options.format = Format::text;
            } else if (value == "tsv") {
                options.format = Format::tsv;
            } else {
                return refused("--format takes text or tsv, not \"" + std::string(value) + "\"");
            }
        } else if (argument.starts_with(orderedOption)) {
            // The optional is its own "given" flag, as an empty name is refused before it could be
            // stored.
            if (options.writeOrdered) return refused("--write-ordered is given twice");
            std::string_view name = argument.substr(orderedOption.size());
            if (name.empty()) return refused("--write-ordered needs a file name: --write-ordered=NAME");
            if (auto why = whyNoOrderedCatalogName(name)) return refused("--write-ordered=" + std::string(name) + ": " + *why);
            options.writeOrdered = std::string(name);
        } else if (argument == "--help" || argument == "--version") {
            return refused(std::string(argument) + " stands alone, without other arguments");
        } else if (argument == "--format" || argument == "--write-ordered") {
            // Without the '=' the prefix tests above do not match, so the bare words arrive here
            // and get a more helpful message than an unknown option would.
            return refused(std::string(argument) + " takes its value after '=': " + std::string(argument) + "=...");
        } else {
            return refused("unknown option \"" + std::string(argument) + "\"");
        }
    }
    if (zipGiven && options.writeOrdered) {
        return refused("--write-ordered orders a catalog for the catalog logger; it cannot go with --zip");
    }
    // An explicit --format=text is refused here too, although it asks for the default.
    if (options.columns && (formatGiven || options.strict || options.writeOrdered)) {
        return refused("--columns shows the catalog under a ruler; it goes with --zip alone");
    }
    // With three operands or more, operands[2] is the first one too many, and the message quotes
    // it.
    if (operands.size() != 2) {
        return refused(operands.size() < 2 ? "DRIVE and SUBDIR are both needed"
                                           : "more than two operands: \"" + std::string(operands[2]) + "\"");
    }
    options.drive = std::string(operands[0]);
    options.subdir = std::string(operands[1]);
    return parsed;
}

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header included above is what lets other files link to this one.
const std::string_view previewUsage =
    "Usage: raken-preview [--zip] [--format=text|tsv] [--strict]\n"
    "                     [--write-ordered=NAME] DRIVE SUBDIR\n"
    "       raken-preview [--zip] --columns DRIVE SUBDIR\n"
    "       raken-preview --help | --version\n"
    "\n"
    "Shows what a run of raken10 (or raken25 with --zip) would log from the CD-ROM\n"
    "subdirectory SUBDIR on drive DRIVE, what it would miss, and why. DRIVE and\n"
    "SUBDIR are taken as the logger takes its answers to the same questions. The\n"
    "listing is made by the same COMMAND.COM and read from a pipe; nothing is\n"
    "written and the terminal is left alone.\n"
    "\n"
    "  --zip                 the ZIP logger's rules: \\raken\\<first three>.cat on\n"
    "                        the current drive, exact names, ZIP entries only\n"
    "  --format=text|tsv     plain lines (the default) or four tab-separated\n"
    "                        columns: status, name, row, reason\n"
    "  --strict              exit status 1 for any listed file without a record\n"
    "  --write-ordered=NAME  write the catalog as the new DOS file NAME (an 8.3\n"
    "                        name) in the current directory, its rows for listed\n"
    "                        files in listing order; never overwrites (not with\n"
    "                        --zip)\n"
    "  --columns             show the catalog's first lines under a ruler of the\n"
    "                        columns the loggers read, instead of the report\n"
    "  --                    ends the options, for a SUBDIR that begins with '-'\n"
    "\n"
    "Each line begins with its status: LOGGED (with the catalog row), SKIPPED (its\n"
    "row is behind the resume search: hidden by an earlier match), NO LINE (and\n"
    "why), UNUSED (a catalog line naming a file that is not listed), WARN; a\n"
    "totals line ends the report.\n"
    "\n"
    "Exit status: 0 no file a catalog row describes is lost, 1 one is (with\n"
    "--strict: a listed file without a record), 2 an error (the drive, the listing\n"
    "command, the catalog, a device or FIFO, the subdirectory's name, NAME).\n";

}  // namespace raken::preview
