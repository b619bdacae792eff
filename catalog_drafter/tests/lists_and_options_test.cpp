// The description lists as the parser reads them, line by line: FILES.BBS in
// both layouts with their continuation lines, the catalog's own columns,
// DESCRIPT.ION with quoted long names and 4DOS data, and what it refuses;
// then the command line as a table of cases.

#include "catalog_drafter/description_lists.h"
#include "catalog_drafter/draft_options.h"

#include <gtest/gtest.h>

namespace raken::drafter {
namespace {

// What a catalog line of 78 columns leaves for the description after its first 33.
constexpr std::size_t room = 45;

// What one run of the parser gave: the descriptions in the order they were completed, and the
// notes on lines it refused.
struct Parsed {
    std::vector<ListedDescription> descriptions;
    std::vector<std::string> notes;
};

// Feeds the lines in order, as they would come from a file. A description can be handed back only
// some lines after its name, because continuation lines may still add to it.
Parsed parse(const std::vector<std::string>& lines, std::size_t descriptionRoom = room) {
    ListParser parser(descriptionRoom);
    Parsed parsed;
    for (const std::string& line : lines) {
        if (auto done = parser.addLine(line)) parsed.descriptions.push_back(std::move(*done));
    }
    // The last description has no following line to complete it, so without this call it would be
    // lost.
    if (auto done = parser.finish()) parsed.descriptions.push_back(std::move(*done));
    // Read after finish, so that the notes cover the whole input.
    parsed.notes = parser.notes();
    return parsed;
}

// "NAME=description|NAME=description", quoted names marked with quotes.
std::string shown(const Parsed& parsed) {
    // Puts a whole result into one string, so that a case can state names, quoting, texts and
    // their order in a single comparison and a failure prints all of them.
    std::string text;
    for (const ListedDescription& d : parsed.descriptions) {
        if (!text.empty()) text += "|";
        text += (d.quoted ? "\"" + d.name + "\"" : d.name) + "=" + d.description;
    }
    return text;
}

// A leading number counts as a size only when a date follows it, so "10 games in one" keeps its
// 10. The case on room shows where joining stops: "first" and four times " second" make 33
// characters, two times " third" bring them to 45, and a third one would not fit.
TEST(DescriptionLists, ReadEveryLayout) {
    const struct {
        std::string_view why;
        std::vector<std::string> lines;
        std::string expected;
    } cases[] = {
        {"FILES.BBS: a name and its description",
         {"CHESS.ZIP  A chess game", "DOOM.ZIP\tShareware Doom"},
         "CHESS.ZIP=A chess game|DOOM.ZIP=Shareware Doom"},
        {"FILES.BBS: size and date passed over",
         {"CHESS.ZIP   123456  03-15-95  A chess game", "GO.ZIP 1,234 3/15/1995 2:30p Go", "X.ZIP 12K 1995-03-15 Ex"},
         "CHESS.ZIP=A chess game|GO.ZIP=Go|X.ZIP=Ex"},
        {"a number without a date is the description's own",
         {"TEN.ZIP  10 games in one", "D.ZIP  03-15-95 dated only"},
         "TEN.ZIP=10 games in one|D.ZIP=dated only"},
        {"a download counter is passed over", {"A.ZIP [12] Counted"}, "A.ZIP=Counted"},
        {"continuation lines: blanks or |, joined with one blank",
         {"CHESS.ZIP  A chess game", "           for DOS", "  | and Windows", "|version 3.1", "GO.ZIP  Go"},
         "CHESS.ZIP=A chess game for DOS and Windows version 3.1|GO.ZIP=Go"},
        {"continuations stop at the room a line has",
         {"A.ZIP  first", " second second second second", " third third third third third"},
         "A.ZIP=first second second second second third third"},
        {"an empty line ends the description; a heading line continues nothing",
         {"  Games of 1995", "A.ZIP  one", "", "  not joined", "B.ZIP  two"},
         "A.ZIP=one|B.ZIP=two"},
        {"a line in the catalog's columns: the description from column 34 as it stands",
         {"CHESS.ZIP      123456  03-15-95  2  players,   one board", "                                 | and a clock"},
         "CHESS.ZIP=2  players,   one board and a clock"},
        {"the CD-ROM layout: a K size", {"BIG.ISO        97657K  03-15-95  A disc"}, "BIG.ISO=A disc"},
        {"DESCRIPT.ION: quoted long names",
         {"\"Long Adventure Game.zip\" A long quest", "short.zip plain", "\"x y\""},
         "\"Long Adventure Game.zip\"=A long quest|short.zip=plain|\"x y\"="},
        {"4DOS data behind byte 4 is no description", {std::string("A.ZIP Kept\x04\xc2more")}, "A.ZIP=Kept"},
        {"ANSI and control bytes are cleaned", {"A.ZIP \x1b[31mRed\x1b[0m \x01game"}, "A.ZIP=Red game"},
        {"a name alone", {"ONLY.ZIP"}, "ONLY.ZIP="},
    };
    // Each case gets a fresh parser through parse, so no open description carries over from the
    // case before.
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.lines);
        EXPECT_EQ(shown(parsed), c.expected) << c.why;
        // None of these layouts may leave a note, not even a heading line or a name without a
        // description.
        EXPECT_TRUE(parsed.notes.empty()) << c.why;
    }
}

TEST(DescriptionLists, NumberTheirFileLinesAndNoteUnbalancedQuotes) {
    const Parsed parsed = parse(
        {"\"unclosed name.zip description", "   continuation of nothing", "A.ZIP one", " more", "\"b c.zip\" two"});
    EXPECT_EQ(shown(parsed), "A.ZIP=one more|\"b c.zip\"=two");
    // ASSERT stops the test here, since the next lines index into the vector and would read past
    // its end if there were fewer descriptions.
    ASSERT_EQ(parsed.descriptions.size(), 2u);
    EXPECT_EQ(parsed.descriptions[0].lineNumber, 3);
    EXPECT_EQ(parsed.descriptions[1].lineNumber, 5);
    EXPECT_EQ(parsed.notes, std::vector<std::string>{"line 1: a quote without its closing quote"});
}

// Both lines carry a single word of 1 MiB, so there is no blank to stop at. Of the two megabytes
// 45 + 1 = 46 characters are kept, which shows that a hostile or broken list cannot make the
// description grow with its input.
TEST(DescriptionLists, KeepNoMoreThanALineHoldsOfAnyInput) {
    const std::string endless(1 << 20, 'w');
    const Parsed parsed = parse({"A.ZIP " + endless, " " + endless});
    ASSERT_EQ(parsed.descriptions.size(), 1u);
    EXPECT_EQ(parsed.descriptions[0].description.size(), room + 1);
}

// Accepted are a full line, one that ends after the date, and one with a twelve-character name and
// a K size. Each refused line differs from a good one in one respect.
TEST(DescriptionLists, TellTheCatalogColumns) {
    EXPECT_TRUE(inCatalogColumns("CHESS.ZIP      123456  03-15-95  A chess game"));
    EXPECT_TRUE(inCatalogColumns("CHESS.ZIP      123456  03-15-95"));
    EXPECT_TRUE(inCatalogColumns("ABCDEFGH.ZIP     120K  03-15-95  x"));
    // The size ends at column 18 instead of 21, so the line must be read as an ordinary list line.
    EXPECT_FALSE(inCatalogColumns("CHESS.ZIP   123456  03-15-95  A chess game"));
    // The size ends at the right column, so it is only the letter x, which is no unit, that
    // refuses the line.
    EXPECT_FALSE(inCatalogColumns("CHESS.ZIP        123x  03-15-95  x"));
    EXPECT_FALSE(inCatalogColumns("CHESS.ZIP      123456  03/15/95  x"));
    // Only one blank follows the date, so text already stands in column 33, where a blank is
    // required.
    EXPECT_FALSE(inCatalogColumns("CHESS.ZIP      123456  03-15-95 xx"));
    EXPECT_FALSE(inCatalogColumns(" HESS.ZIP      123456  03-15-95  x"));
}

// One command line and what is expected of it. The defaults are the result for plain "E GAMES", so
// a case names only what differs; as the fields are filled by position, a later one can be set
// only by giving those before it, which is why accepted cases carry an empty error.
struct OptionCase {
    std::vector<std::string_view> arguments;
    std::string error{};  // a part of the refusal; empty: accepted
    Logger logger = Logger::catalog;
    // Also the order expected when --from is not given.
    std::vector<Source> sources{Source::merge, Source::diz, Source::list};
    char drive = 'E';
    std::string subdir = "GAMES";
    preview::Format format = preview::Format::text;
};

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

// A refused command line is checked for its message only, and the rest of the case is ignored. The
// message is searched for a part, so the wording around it may change without breaking the cases.
TEST_P(CommandLine, ParsesOrRefuses) {
    const OptionCase& c = GetParam();
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    if (!c.error.empty()) {
        EXPECT_FALSE(parsed.accepted);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        return;
    }
    ASSERT_TRUE(parsed.accepted) << parsed.error;
    EXPECT_EQ(parsed.options.logger, c.logger);
    // Vectors compare in order, so this checks the sequence of the sources as well:
    // --from=list,diz must give list first.
    EXPECT_EQ(parsed.options.sources, c.sources);
    EXPECT_EQ(parsed.options.drive, c.drive);
    EXPECT_EQ(parsed.options.subdir, c.subdir);
    EXPECT_EQ(parsed.options.format, c.format);
}

// "e:" must come out as drive E, and "--" lets a folder name such as -NEW- begin with a dash. The
// case with --merge, --list and --write shows only that the three are accepted together and leave
// the defaults alone, since their values are not compared. The refusals cover operands, repeated
// options, empty or unknown values, and a file given for a source that --from leaves out.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        OptionCase{{"E", "GAMES"}}, OptionCase{{"--zip", "e:", "GAMES"}, "", Logger::zip},
        OptionCase{{"E", "--from=list,diz", "GAMES"}, "", Logger::catalog, {Source::list, Source::diz}},
        OptionCase{{"--format=tsv", "--", "E", "GAMES"},
                   "",
                   Logger::catalog,
                   {Source::merge, Source::diz, Source::list},
                   'E',
                   "GAMES",
                   preview::Format::tsv},
        OptionCase{{"--", "E", "-NEW-"}, "", Logger::catalog, {Source::merge, Source::diz, Source::list}, 'E', "-NEW-"},
        OptionCase{{"--merge=GAM.CAT", "--list=E:\\LISTS\\G.BBS", "--write=NEW.CAT", "E", "GAMES"}},
        OptionCase{{"E"}, "DRIVE and SUBDIR are both needed"}, OptionCase{{"E", "A", "B"}, "more than two operands"},
        OptionCase{{"EE", "GAMES"}, "DRIVE is one letter"}, OptionCase{{"1", "GAMES"}, "DRIVE is one letter"},
        OptionCase{{"--zip", "--zip", "E", "GAMES"}, "--zip is given twice"},
        OptionCase{{"--from=diz,diz", "E", "GAMES"}, "names diz twice"},
        OptionCase{{"--from=ftp", "E", "GAMES"}, "not \"ftp\""}, OptionCase{{"--from=", "E", "GAMES"}, "not \"\""},
        OptionCase{{"--merge=A.CAT", "--from=diz", "E", "GAMES"}, "--from leaves merge out"},
        OptionCase{{"--list=A.BBS", "--from=diz", "E", "GAMES"}, "--from leaves list out"},
        OptionCase{{"--write=", "E", "GAMES"}, "--write needs a DOS name"},
        OptionCase{{"--write=A", "--write=B", "E", "GAMES"}, "--write is given twice"},
        OptionCase{{"--merge", "E", "GAMES"}, "takes its value after '='"},
        OptionCase{{"--format=xml", "E", "GAMES"}, "text or tsv"}, OptionCase{{"--help", "E", "GAMES"}, "stands alone"},
        OptionCase{{"-x", "E", "GAMES"}, "unknown option"}));

}  // namespace
}  // namespace raken::drafter
