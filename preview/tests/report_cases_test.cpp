// raken-preview run as a user runs it, on the cases it exists for: a catalog
// sorted as text, Unix line ends, every reason for a file without a line, the
// unused rows, every warning, every error with its exit status and message,
// and the work folder left exactly as it was.

#include "preview/tests/preview_rig.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace raken::preview::tests {
namespace {

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// A catalog line: the name, the date columns, the short description.
std::string line(const std::string& name, const std::string& description = "a description") {
    return padded(name, 23) + "01-02-95  " + description + "\r\n";
}

class PreviewRun : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:
    TempFolder work;  // drive C:, the current directory

    void files(const std::vector<std::string>& names) {
        for (const std::string& name : names) disc.write("GAMES/" + name, "x");
    }

    // Runs the preview and checks that it wrote nothing.
    ProgramResult preview(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
        const auto before = filesBelow(work);
        ProgramResult result = runPreview(disc, work, std::move(arguments), std::move(environment));
        EXPECT_EQ(filesBelow(work), before) << "the preview wrote into the work folder";
        return result;
    }
};

TEST_F(PreviewRun, aCatalogSortedAsTextLosesTheFileItNamesFirst) {
    files({"A.ZIP", "A-B.ZIP"});
    work.write("GAM.CAT", line("A-B.ZIP") + line("A.ZIP"));
    const ProgramResult result = preview({"E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output,
              "LOGGED   A.ZIP         row 2\n"
              "SKIPPED  A-B.ZIP       row 1: hidden by row 2 (A.ZIP)\n"
              "1 would be logged, 1 passed over by the resume search, 0 without a catalog line, 0 catalog lines "
              "without a file\n");
    EXPECT_EQ(result.errors, "");

    const ProgramResult tsv = preview({"--format=tsv", "e:", "games"});
    EXPECT_EQ(tsv.output,
              "LOGGED\tA.ZIP\t2\t\n"
              "SKIPPED\tA-B.ZIP\t1\thidden by row 2 (A.ZIP)\n"
              "TOTALS\t\t\t1 would be logged, 1 passed over by the resume search, 0 without a catalog line, 0 "
              "catalog lines without a file\n");
}

TEST_F(PreviewRun, everyFileWithoutALineHasItsReason) {
    files({"CHESS_12.ZIP", "GO.C", "README", "TETRIS.ZIP", "NOWHERE.ZIP"});
    disc.makeFolder("GAMES/BOARDS");
    work.write("GAM.CAT", "PELLAM DISC - GAMES\r\n" + line("CHESS-12.ZIP") + line("tetris.zip") + line("GO.C") +
                              line("OLDGAME.ZIP"));
    const ProgramResult result = preview({"--format=tsv", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    ASSERT_EQ(lines.size(), 10u) << result.output;
    struct Expected {
        std::string status, name, row, reason;
    } expected[] = {
        {"NO LINE", "BOARDS.   ", "", "a folder"},
        {"NO LINE", "CHESS_12.ZIP", "", "not in the catalog; row 2 names CHESS-12.ZIP, which differs only in - and _"},
        {"NO LINE", "GO.C  ", "", "no three-letter extension"},
        {"NO LINE", "NOWHERE.ZIP", "", "not in the catalog"},
        {"NO LINE", "README.   ", "", "no three-letter extension"},
        {"LOGGED", "TETRIS.ZIP", "3", ""},
        // GO.C's listing name ends in blanks; the title line names no file.
        {"UNUSED", "CHESS-12.ZIP", "2", "no listed file"},
        {"UNUSED", "GO.C", "4", "no listed file"},
        {"UNUSED", "OLDGAME.ZIP", "5", "no listed file"},
        {"TOTALS", "", "",
         "1 would be logged, 0 passed over by the resume search, 5 without a catalog line, 3 "
         "catalog lines without a file"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].status, expected[i].status) << i;
        EXPECT_EQ(lines[i].name, expected[i].name) << i;
        EXPECT_EQ(lines[i].row, expected[i].row) << i;
        EXPECT_EQ(lines[i].reason, expected[i].reason) << i;
    }
}

TEST_F(PreviewRun, theZipLoggersRulesTellOtherLetterCaseAndPassOtherEntriesOver) {
    files({"CHESS.ZIP", "GOLF.ZIP", "POKER.ZIP", "TOOL.EXE", "NEW_ONE.ZIP"});
    work.write("raken/GAM.cat", line("chess.zip") + line("GOLF.ZIP") + line("NEW-ONE.ZIP") + line("POKER.ZIP") +
                                    line("GOLF.ZIP", "the second GOLF line is never read"));
    const ProgramResult result = preview({"--zip", "--format=tsv", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    EXPECT_EQ(namesWithStatus(lines, "LOGGED"), (std::vector<std::string>{"GOLF.ZIP", "POKER.ZIP"}));
    ASSERT_EQ(lines.size(), 7u) << result.output;
    EXPECT_EQ(lines[0].reason, "not in the catalog; line 1 names chess.zip, which differs only in letter case");
    EXPECT_EQ(lines[1].row, "2") << "the first GOLF.ZIP line";
    EXPECT_EQ(lines[2].reason, "not in the catalog; line 3 names NEW-ONE.ZIP, which differs only in - and _");
    EXPECT_EQ(lines[4].status, "UNUSED");
    EXPECT_EQ(lines[4].name, "chess.zip");
    EXPECT_EQ(lines[5].name, "NEW-ONE.ZIP");
    EXPECT_EQ(namesWithStatus(lines, "NO LINE").size(), 2u) << "TOOL.EXE is no ZIP entry and is not reported";
}

TEST_F(PreviewRun, catalogBytesShowAsTheirCodePageGlyphsAndNeverBreakAColumn) {
    files({"A.ZIP"});
    // A tab is no blank: the row's name is "A.ZIP", a tab and "x", which A.ZIP never matches.
    work.write("GAM.CAT", "CAF\x82.ZIP  caf\x82\r\nA.ZIP\tx  a tab\r\n");
    const ProgramResult result = preview({"--format=tsv", "E", "GAMES"});
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    ASSERT_EQ(lines.size(), 4u) << result.output;
    EXPECT_EQ(lines[0].status, "NO LINE");
    EXPECT_EQ(lines[1].name, "CAF\u00e9.ZIP");
    EXPECT_EQ(lines[2].name, "A.ZIP\u25cbx");
}

TEST_F(PreviewRun, eachWarningOfTheCatalog) {
    files({"A.ZIP", "B.ZIP"});
    struct WarningCase {
        std::string catalog;
        std::vector<std::string> arguments;
        std::string warning;  // the reason column of the WARN line
        std::string row;
        int exitStatus;
    } cases[] = {
        {"A.ZIP  Unix line ends\nB.ZIP  read as one line\n",
         {},
         "the catalog holds 2 line feeds without carriage returns (first in line 1): each joins the line it ends to "
         "the next, so they read as one line",
         "1",
         1},
        {line("A.ZIP", std::string(70, 'd')) + line("B.ZIP"),
         {},
         "1 catalog line is longer than 79 characters and cut at column 79 (first: line 1)",
         "1",
         0},
        {line("A.ZIP") + line("B.ZIP") + "\x1a" + line("C.ZIP"),
         {},
         "the catalog's text ends at a byte 26 after line 2: its last 48 bytes are never read",
         "",
         0},
        {"", {}, "the catalog holds no lines", "", 1},
        {"A.ZIP\nB.ZIP\n",
         {"--zip"},
         "the catalog holds 2 line feeds without carriage returns (first in line 1): "
         "each joins the line it ends to the next, so they read as one line",
         "1",
         1},
    };
    for (const WarningCase& c : cases) {
        work.write("GAM.CAT", c.catalog);
        work.write("raken/GAM.cat", c.catalog);
        std::vector<std::string> arguments{"--format=tsv"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"E", "GAMES"});
        const ProgramResult result = preview(arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.warning << "\n" << result.output;
        bool found = false;
        for (const TsvLine& warned : tsvLinesOf(result.output)) {
            if (warned.status == "WARN" && warned.reason == c.warning && warned.row == c.row) found = true;
        }
        EXPECT_TRUE(found) << c.warning << "\n" << result.output;
    }
}

TEST_F(PreviewRun, aCatalogLongerThanTheTableLogsNothingAndSaysWhy) {
    files({"A.ZIP", "B.ZIP"});
    std::string catalog = line("A.ZIP");
    for (int i = 0; i < 805; ++i) catalog += "filler line\r\n";
    work.write("GAM.CAT", catalog);
    const ProgramResult result = preview({"--format=tsv", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    EXPECT_TRUE(namesWithStatus(lines, "LOGGED").empty()) << result.output;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].status, "NO LINE");
    EXPECT_EQ(lines[0].reason, "row 1 matches, but the run ends before it logs: the catalog holds more than 800 lines");
    EXPECT_EQ(lines[2].reason,
              "the catalog holds 806 lines, more than the 800 rows of the catalog logger's table: it ends with "
              "\"Subscript out of range\" before it logs any file");
    // And so it does.
    runLogger(Logger::catalog, disc, work, "E", "GAMES");
    EXPECT_EQ(work.read("GAMES.LOG"), "");
}

TEST_F(PreviewRun, errorsEndWithStatusTwoAndOneLineOnStandardError) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    disc.write("A/A.ZIP", "x");
    disc.write("GAMES/SUB/B.ZIP", "x");
    TempFolder emptyDrive;
    struct ErrorCase {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string message;
    } cases[] = {
        {{"E", "GAMSE"}, {}, "the listing command \"DIR E:\\GAMSE\" failed: File not found"},
        {{"F", "GAMES"},
         {"RAKEN_DRIVE_F=" + emptyDrive.path()},
         "the listing command \"DIR F:\\GAMES\" failed: File not found"},
        {{"Q", "GAMES"}, {}, "the listing command \"DIR Q:\\GAMES\" failed: Invalid drive specification"},
        {{"F", "GAMES"},
         {"RAKEN_DRIVE_F=/no/such/folder"},
         "the listing command \"DIR F:\\GAMES\" failed: Not ready reading drive F"},
        {{"--zip", "e", "GAMES"}, {}, "the catalog C:\\RAKEN\\GAM.CAT: Path not found"},
        {{"E", "A"}, {}, "the catalog C:\\A.CAT: File not found"},
        {{"E", "UTILITIES"},
         {},
         "the subdirectory \"UTILITIES\" gives no valid listing name \"UTILITIES.DIR\": Bad file name"},
        {{"E", std::string(56, 'S')},
         {},
         "is longer than 124 characters; the logger would end with \"Illegal function call\""},
        {{"E", "GAMES"}, {"COMSPEC=C:\\NOSUCH.COM"}, "the listing command \"DIR E:\\GAMES\": Illegal function call"},
        {{"E", "GA,MES"}, {}, "the subdirectory answer \"GA,MES\" would be refused with \"Redo from start\""},
        {{"\"E\" x", "GAMES"}, {}, "the drive answer \"\"E\" x\" would be refused"},
        {{"E", "CON"}, {}, "the listing name \"CON.DIR\" names a device, not a file"},
        // The logger's listing file would go into a folder GAMES of the work folder, which is missing.
        {{"E", "GAMES\\SUB"}, {}, "the listing \"GAMES\\SUB.DIR\" cannot be read: Path not found"},
        {{"E", "GAMES"}, {"RAKEN_DOS_VERSION=2.05"}, "the system version 2.05 is older than 2.10"},
        {{"--zap", "E", "GAMES"}, {}, "unknown option \"--zap\""},
        {{"E"}, {}, "DRIVE and SUBDIR are both needed"},
        {{"--zip", "--write-ordered=X.CAT", "E", "GAMES"}, {}, "it cannot go with --zip"},
    };
    for (const ErrorCase& c : cases) {
        const ProgramResult result = preview(c.arguments, c.environment);
        EXPECT_EQ(result.exitStatus, 2) << c.message;
        EXPECT_EQ(result.output, "") << c.message;
        EXPECT_TRUE(result.errors.starts_with("raken-preview: ")) << result.errors;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
}

TEST_F(PreviewRun, writeOrderedWritesTheCatalogInListingOrderAndNeverOverwrites) {
    files({"A.ZIP", "A-B.ZIP", "C.ZIP"});
    const std::string title = "PELLAM DISC - GAMES, a title past column 79 " + std::string(60, '=');
    work.write("GAM.CAT", title + "\r\n" + line("C.ZIP") + "between\r" + line("A-B.ZIP") + line("A.ZIP") +
                              line("GONE.ZIP") + "\x1a" + "after the end mark");
    const ProgramResult result = runPreview(disc, work, {"--write-ordered=ordered.cat", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1) << result.errors;
    EXPECT_EQ(work.read("ORDERED.CAT"), title + "\r\n" + line("A.ZIP") + "between\r\n" + line("A-B.ZIP") +
                                            line("C.ZIP") + line("GONE.ZIP") + "\x1a" + "after the end mark");

    work.write("ORDERED.CAT", "kept");
    const ProgramResult again = runPreview(disc, work, {"--write-ordered=ORDERED.CAT", "E", "GAMES"});
    EXPECT_EQ(again.exitStatus, 2);
    EXPECT_NE(again.errors.find("C:\\ORDERED.CAT exists already; nothing was written"), std::string::npos)
        << again.errors;
    EXPECT_EQ(work.read("ORDERED.CAT"), "kept");

    const auto before = filesBelow(work);
    const ProgramResult elsewhere = runPreview(disc, work, {"--write-ordered=SUB\\NEW.CAT", "E", "GAMES"});
    EXPECT_EQ(elsewhere.exitStatus, 2);
    EXPECT_EQ(filesBelow(work), before);
}

// A last line ended by LF alone: its line feed is its end. Moved up, the line
// gets CR LF in its place (a CR LF behind the LF would join it to the next
// line); left last, it stays as it was (its name, line feed included, matches
// nothing, and must still match nothing).
TEST_F(PreviewRun, writeOrderedKeepsALastLineEndedByALineFeedAsItReads) {
    files({"A.ZIP", "A-B.ZIP", "R2TE.ZIP"});
    struct OrderCase {
        std::string catalog, ordered;
    } cases[] = {
        {line("A-B.ZIP") + "A.ZIP  last\n", "A.ZIP  last\r\n" + line("A-B.ZIP")},
        {line("A-B.ZIP") + line("A.ZIP") + "R2TE.ZIP\n", line("A.ZIP") + line("A-B.ZIP") + "R2TE.ZIP\n"},
    };
    for (const OrderCase& c : cases) {
        work.write("GAM.CAT", c.catalog);
        std::filesystem::remove(work.at("NEW.CAT"));
        runPreview(disc, work, {"--write-ordered=NEW.CAT", "E", "GAMES"});
        EXPECT_EQ(work.read("NEW.CAT"), c.ordered);
        work.write("GAM.CAT", c.ordered);
        runLogger(Logger::catalog, disc, work, "E", "GAMES");
        EXPECT_EQ(loggedNames(work.read("GAMES.LOG")), (std::vector<std::string>{"A.ZIP", "A-B.ZIP"}));
    }
}

}  // namespace
}  // namespace raken::preview::tests
