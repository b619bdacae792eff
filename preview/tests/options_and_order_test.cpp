// The command line as a table of cases, and the ordering of a catalog's rows
// into listing order as a table of small catalogs.

#include "preview/ordered_catalog.h"
#include "preview/preview_options.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

namespace raken::preview {
namespace {

// The rows below fill these fields by position, so reordering them changes what the rows mean, and
// a new field belongs at the end with a default. A refused row passes {} for rules and format,
// which gives the enums' zero values instead of the defaults here; the test returns before it
// would compare them.
struct OptionCase {
    std::vector<std::string_view> arguments;
    Action action;
    Rules rules = Rules::catalogLogger;
    Format format = Format::text;
    std::optional<std::string> writeOrdered{};
    std::string drive{}, subdir{};
    std::string error{};  // a part of the refusal
    // Comes after error, so a row that sets it has to pass {} for error first.
    bool strict = false;
    bool columns = false;
};

// Puts one blank after each argument, the last included: E and GAMES give "E GAMES ", and no
// arguments give an empty text. The result only feeds the test's name and is never parsed.
std::string joined(const std::vector<std::string_view>& arguments) {
    std::string text;
    for (std::string_view argument : arguments) text += std::string(argument) + " ";
    return text;
}

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, parsesOrRefuses) {
    const OptionCase& c = GetParam();
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    // Ends the case on a wrong action, since the checks below would then compare values meant for
    // another outcome.
    ASSERT_EQ(parsed.action, c.action) << parsed.error;
    if (c.action == Action::refused) {
        // Looks for a part of the message, so the rest of its wording may change. An empty text
        // would be found in any message, so a refused row has to name some words.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        return;
    }
    EXPECT_EQ(parsed.options.rules, c.rules);
    EXPECT_EQ(parsed.options.format, c.format);
    EXPECT_EQ(parsed.options.writeOrdered, c.writeOrdered);
    // Operands are expected just as typed: the row with "e" wants a small e back, and the one with
    // " games " wants its blanks kept.
    EXPECT_EQ(parsed.options.drive, c.drive);
    EXPECT_EQ(parsed.options.subdir, c.subdir);
    EXPECT_EQ(parsed.options.strict, c.strict);
    EXPECT_EQ(parsed.options.columns, c.columns);
}

// What follows "--" is an operand even when it looks like an option: "--", "-E", "--zip" gives
// drive -E and subdirectory --zip under the catalog rules, not the zip rules. A lone "-" and an
// empty text count as operands too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        OptionCase{{"E", "GAMES"}, Action::preview, Rules::catalogLogger, Format::text, {}, "E", "GAMES"},
        OptionCase{{"--zip", "e", "games"}, Action::preview, Rules::zipLogger, Format::text, {}, "e", "games"},
        OptionCase{
            {"E", "--format=tsv", "GAMES"}, Action::preview, Rules::catalogLogger, Format::tsv, {}, "E", "GAMES"},
        OptionCase{{"--write-ordered=NEW.CAT", "E", "GAMES"},
                   Action::preview,
                   Rules::catalogLogger,
                   Format::text,
                   "NEW.CAT",
                   "E",
                   "GAMES"},
        OptionCase{{"--", "-E", "--zip"}, Action::preview, Rules::catalogLogger, Format::text, {}, "-E", "--zip"},
        OptionCase{{"-", " games "}, Action::preview, Rules::catalogLogger, Format::text, {}, "-", " games "},
        OptionCase{{"E", "", "--format=text"}, Action::preview, Rules::catalogLogger, Format::text, {}, "E", ""},
        OptionCase{{"E", "GAMES", "--help"}, Action::refused, {}, {}, {}, {}, {}, "--help stands alone"},
        OptionCase{{"--version", "E"}, Action::refused, {}, {}, {}, {}, {}, "--version stands alone"},
        OptionCase{{"--", "--help", "E"}, Action::preview, Rules::catalogLogger, Format::text, {}, "--help", "E"},
        OptionCase{{"E"}, Action::refused, {}, {}, {}, {}, {}, "DRIVE and SUBDIR are both needed"},
        OptionCase{{}, Action::refused, {}, {}, {}, {}, {}, "DRIVE and SUBDIR are both needed"},
        OptionCase{{"E", "G", "H"}, Action::refused, {}, {}, {}, {}, {}, "more than two operands: \"H\""},
        OptionCase{{"-z", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "unknown option \"-z\""},
        OptionCase{{"--zip", "--zip", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "--zip is given twice"},
        OptionCase{{"--format=csv", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "not \"csv\""},
        OptionCase{{"--format", "tsv", "E"}, Action::refused, {}, {}, {}, {}, {}, "takes its value after '='"},
        OptionCase{{"--format=tsv", "--format=text", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "given twice"},
        OptionCase{{"--write-ordered=", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "needs a file name"},
        OptionCase{
            {"--write-ordered=A", "--write-ordered=B", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "given twice"},
        OptionCase{
            {"--write-ordered=A", "--zip", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "cannot go with --zip"},
        OptionCase{{"--write-ordered=Q R.NEW", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "holds a blank"},
        OptionCase{{"--write-ordered=LONGNAMEX", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "longer than 8"},
        OptionCase{{"--write-ordered=con", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "the console device"},
        OptionCase{{"--strict", "--strict", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "--strict is given twice"},
        OptionCase{{"--columns", "--format=tsv", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "--zip alone"},
        OptionCase{{"--columns", "--strict", "E", "G"}, Action::refused, {}, {}, {}, {}, {}, "--zip alone"},
        OptionCase{{"--strict", "E", "G"}, Action::preview, Rules::catalogLogger, Format::text, {}, "E", "G", {}, true},
        OptionCase{{"--zip", "--columns", "E", "G"},
                   Action::preview,
                   Rules::zipLogger,
                   Format::text,
                   {},
                   "E",
                   "G",
                   {},
                   false,
                   true}),
    [](const ::testing::TestParamInfo<OptionCase>& info) {
        // GoogleTest wants these names unique and made of letters, digits and underscores, while
        // the joined text holds blanks and dashes, so it goes through caseName together with the
        // index.
        return tests::caseName(joined(info.param.arguments), info.index);
    });

struct OrderCase {
    std::vector<std::string> lines;
    // Line numbers counted from 1, in the order the listing names the files: {2, 1} says that the
    // second line's file is listed first.
    std::vector<int> rowsInListingOrder;
    std::vector<std::string> ordered;
};

TEST(OrderedLines, matchingRowsTakeListingOrderWithinTheirOwnPlaces) {
    const OrderCase cases[] = {
        // A-B.ZIP before A.ZIP as sorted text; the listing has A.ZIP first.
        {{"A-B.ZIP x", "A.ZIP y"}, {2, 1}, {"A.ZIP y", "A-B.ZIP x"}},
        // The title, the blank line and the unlisted row keep their places.
        {{"TITLE", "C.ZIP", "", "B.ZIP", "OLD.ZIP", "A.ZIP"},
         {6, 4, 2},
         {"TITLE", "A.ZIP", "", "B.ZIP", "OLD.ZIP", "C.ZIP"}},
        // Two rows of one name stay together in their own order.
        {{"B.ZIP 1", "A.ZIP 1", "B.ZIP 2", "A.ZIP 2"}, {2, 4, 1, 3}, {"A.ZIP 1", "A.ZIP 2", "B.ZIP 1", "B.ZIP 2"}},
        // Already in order, a row given twice, a row beyond the lines: unchanged.
        {{"A", "B", "C"}, {1, 1, 3, 9}, {"A", "B", "C"}},
        {{}, {}, {}},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(orderedLines(c.lines, c.rowsInListingOrder), c.ordered);
}

}  // namespace
}  // namespace raken::preview
