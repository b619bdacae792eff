// raken-preview run as a user runs it, on the cases it exists for: a catalog
// sorted as text, Unix line ends, every reason for a file without a line, the
// unused rows, every warning, the exit status table, every error with its
// exit status and message, and the work folder left exactly as it was; every
// line of the text form within 80 columns.

#include "preview/tests/preview_rig.h"
#include "tests/terminal/pty_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>

namespace raken::preview::tests {
namespace {

std::string line(const std::string& name, const std::string& description = "a description") {
    return catalogLine(name, description);
}

// The columns of a UTF-8 line: one per glyph.
std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++columns;
    }
    return columns;
}

void expectWithin80Columns(const std::string& output) {
    std::istringstream in(output);
    for (std::string shown; std::getline(in, shown);) EXPECT_LE(columnsOf(shown), 80u) << shown;
}

class PreviewRun : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:
    TempFolder work;  // drive C:, the current directory

    void files(const std::vector<std::string>& names) {
        for (const std::string& name : names) disc.write("GAMES/" + name, "x");
    }

    // Runs the preview and checks that it changed nothing in the work folder
    // and, in the text form, kept every line within 80 columns.
    ProgramResult preview(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
        const auto before = folderListing(work);
        const bool text = std::ranges::find(arguments, "--format=tsv") == arguments.end();
        ProgramResult result = runPreview(disc, work, std::move(arguments), std::move(environment));
        EXPECT_FALSE(result.timedOut) << "the preview waited";
        EXPECT_EQ(folderListing(work), before) << "the preview changed the work folder";
        if (text) expectWithin80Columns(result.output);
        return result;
    }

    // The tab-separated report; the text form of the same report is checked
    // for its widths on the way.
    std::vector<TsvLine> tsv(std::vector<std::string> arguments) {
        preview(arguments);
        arguments.insert(arguments.begin(), "--format=tsv");
        return tsvLinesOf(preview(std::move(arguments)).output);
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
              "1 LOGGED, 1 SKIPPED, 0 NO LINE, 0 UNUSED, 0 WARN\n");
    EXPECT_EQ(result.errors, "");

    const ProgramResult tsv = preview({"--format=tsv", "e:", "games"});
    EXPECT_EQ(tsv.output,
              "LOGGED\tA.ZIP\t2\t\n"
              "SKIPPED\tA-B.ZIP\t1\thidden by row 2 (A.ZIP)\n"
              "TOTALS\t\t\t1 LOGGED, 1 SKIPPED, 0 NO LINE, 0 UNUSED, 0 WARN\n");
}

// Each kind of NO LINE has its own reason; where a row describes the file all
// the same, the row stands in the row column.
TEST_F(PreviewRun, everyFileWithoutALineHasItsReason) {
    files({"CHESS_12.ZIP", "GO.C", "README", "TETRIS.ZIP", "NOWHERE.ZIP", "LEAD.ZIP", "TAB.ZIP", "ABCDEFGH.ZIP",
           "longname-one.zip", "longname-other.zip", "JOINED.ZIP"});
    disc.makeFolder("GAMES/BOARDS");
    disc.makeFolder("GAMES/OLD.ZIP");
    work.write("GAM.CAT", "PELLAM DISC - GAMES\r\n" + line("ABCDEFGH.ZIP") + line("CHESS-12.ZIP") +
                              "ABCDEFGH.ZIP-the same file, no blank\r\n" + "GO.C  a C source\r\n" +
                              "   LEAD.ZIP  a leading blank\r\n" + "longname-other.zip  the host name\r\n" +
                              "TAB.ZIP\ta tab\r\n" + line("tetris.zip") + "X.ZIP  one line\nJOINED.ZIP  joined\r\n");
    const std::vector<TsvLine> lines = tsv({"E", "GAMES"});
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> expected = {
        {"ABCDEFGH.ZIP", {"2", ""}},
        {"BOARDS.   ", {"", "a folder"}},
        {"CHESS_12.ZIP", {"3", "names CHESS-12.ZIP, which differs only in - and _"}},
        {"GO.C  ", {"", "no three-letter extension"}},
        {"JOINED.ZIP", {"10", "holds the name behind a line feed without a carriage return, which ends no line"}},
        {"LEAD.ZIP", {"6", "begins with a blank, so its name is empty"}},
        {"LONGNA~1.ZIP", {"", "not in the catalog"}},
        {"LONGNA~2.ZIP", {"7", "names the file's host name longname-other.zip, but DOS lists it as LONGNA~2.ZIP"}},
        {"NOWHERE.ZIP", {"", "not in the catalog"}},
        {"OLD.ZIP", {"", "a folder named like a file, not in the catalog"}},
        {"README.   ", {"", "no three-letter extension"}},
        {"TAB.ZIP", {"8", "has a tab after the name; only a blank ends a name"}},
        {"TETRIS.ZIP", {"9", ""}},
    };
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].name, expected[i].first) << i;
        EXPECT_EQ(lines[i].row, expected[i].second.first) << lines[i].name;
        EXPECT_EQ(lines[i].reason, expected[i].second.second) << lines[i].name;
    }
    // A name filled to its 13 columns matches nothing: the second ABCDEFGH.ZIP
    // row is the one the hint names when no row matches.
    work.write("GAM.CAT", "ABCDEFGH.ZIP-the same file, no blank\r\n");
    const std::vector<TsvLine> cut = tsv({"E", "GAMES"});
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut[0].name, "ABCDEFGH.ZIP");
    EXPECT_EQ(cut[0].row, "1");
    EXPECT_EQ(cut[0].reason, "has no blank within columns 1-13, so its name ABCDEFGH.ZIP- matches nothing");
}

TEST_F(PreviewRun, theZipLoggersRulesTellOtherLetterCaseAndPassOtherEntriesOver) {
    files({"CHESS.ZIP", "GOLF.ZIP", "POKER.ZIP", "TOOL.EXE", "NEW_ONE.ZIP"});
    disc.makeFolder("GAMES/OLD.ZIP");
    work.write("raken/GAM.cat", line("chess.zip") + line("GOLF.ZIP") + line("NEW-ONE.ZIP") + line("POKER.ZIP") +
                                    line("GOLF.ZIP", "the second GOLF line is never read"));
    const ProgramResult result = preview({"--zip", "--format=tsv", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    EXPECT_EQ(namesWithStatus(lines, "LOGGED"), (std::vector<std::string>{"GOLF.ZIP", "POKER.ZIP"}));
    ASSERT_GE(lines.size(), 8u) << result.output;
    EXPECT_EQ(lines[0].row, "1");
    EXPECT_EQ(lines[0].reason, "names chess.zip, which differs only in letter case");
    EXPECT_EQ(lines[1].row, "2") << "the first GOLF.ZIP line";
    EXPECT_EQ(lines[2].reason, "names NEW-ONE.ZIP, which differs only in - and _");
    EXPECT_EQ(lines[3].name, "OLD.ZIP");
    EXPECT_EQ(lines[3].reason, "a folder named like a ZIP file, not in the catalog");
    EXPECT_EQ(lines[5].status, "UNUSED");
    EXPECT_EQ(lines[5].name, "chess.zip");
    EXPECT_EQ(lines[6].name, "NEW-ONE.ZIP");
    EXPECT_EQ(lines[7].status, "WARN");
    EXPECT_EQ(lines[7].reason, "lines 2 and 5 both name GOLF.ZIP: the run uses line 2");
    EXPECT_EQ(namesWithStatus(lines, "NO LINE").size(), 3u) << "TOOL.EXE is no ZIP entry and is not reported";
}

TEST_F(PreviewRun, catalogBytesShowAsTheirCodePageGlyphsAndNeverBreakAColumn) {
    files({"A.ZIP"});
    // A tab is no blank: the row's name is "A.ZIP", a tab and "x", which A.ZIP never matches.
    work.write("GAM.CAT", "CAF\x82.ZIP  caf\x82\r\nA.ZIP\tx  a tab\r\n");
    const std::vector<TsvLine> lines = tsv({"E", "GAMES"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].status, "NO LINE");
    EXPECT_EQ(lines[1].name, "CAF\u00e9.ZIP");
    EXPECT_EQ(lines[2].name, "A.ZIP\u25cbx");
}

// Status 1 exactly when a file a row describes is lost; --strict for any
// listed file without a record; folders never count.
TEST_F(PreviewRun, theExitStatusTellsWhetherADescribedFileIsLost) {
    struct StatusCase {
        std::string catalog;
        std::vector<std::string> files, folders, options;
        int exitStatus;
    } cases[] = {
        {line("A.ZIP"), {"A.ZIP"}, {}, {}, 0},
        {line("A.ZIP"), {"A.ZIP", "B.ZIP", "README"}, {"SUB"}, {}, 0},  // no row describes them
        {line("A.ZIP"), {"A.ZIP", "B.ZIP"}, {}, {"--strict"}, 1},
        {line("A.ZIP"), {"A.ZIP"}, {"SUB"}, {"--strict"}, 0},
        {line("B.ZIP") + line("A.ZIP"), {"A.ZIP", "B.ZIP"}, {}, {}, 1},  // SKIPPED
        {line("A-B.ZIP"), {"A_B.ZIP"}, {}, {}, 1},                      // a hint names its row
        {"", {"A.ZIP"}, {}, {}, 0},
    };
    for (const StatusCase& c : cases) {
        TempFolder caseDisc;
        for (const std::string& name : c.files) caseDisc.write("GAMES/" + name, "x");
        for (const std::string& name : c.folders) caseDisc.makeFolder("GAMES/" + name);
        work.write("GAM.CAT", c.catalog);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"E", "GAMES"});
        const ProgramResult result = runPreview(caseDisc, work, arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.catalog << result.output;
    }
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
        {"\x1a" + line("A.ZIP"), {}, "the catalog's text ends at a byte 26 before its first line: its last 48 bytes "
                                     "are never read", "", 0},
        {"", {}, "the catalog holds no lines", "", 0},
        {line("A.ZIP") + line("B.ZIP") + line("a.zip", "the same file again"),
         {},
         "rows 1 and 3 both name A.ZIP: the run uses row 1",
         "1",
         0},
        {line("C.ZIP") + line("B.ZIP") + line("C.ZIP"), {}, "rows 1 and 3 both name C.ZIP: no listed file has that name",
         "1", 0},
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

// Descriptions that start elsewhere than column 34 give the records text cut
// mid-word; the layout of the bundled catalogs never warns.
TEST_F(PreviewRun, descriptionsOutOfTheirColumnsWarnAndTheBundledCatalogsNever) {
    files({"A.ZIP", "B.ZIP", "C.ZIP"});
    const std::string at31 = padded("A.ZIP", 30) + "CHA, A space game\r\n" + padded("B.ZIP", 30) + "OR A GOLF GAME\r\n" +
                             padded("C.ZIP", 14) + "A description from column 15 that runs on\r\n";
    work.write("GAM.CAT", at31);
    work.write("raken/GAM.cat", at31);
    for (const auto& [options, rowWord, shortText] :
         {std::tuple{std::vector<std::string>{}, "row", "SHORT=, A SPACE GAME"},
          std::tuple{std::vector<std::string>{"--zip"}, "line", "SHORT=, A SPACE GAME"}}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"E", "GAMES"});
        std::vector<TsvLine> lines = tsv(arguments);
        ASSERT_GE(lines.size(), 2u);
        const TsvLine& warned = lines[lines.size() - 2];
        EXPECT_EQ(warned.status, "WARN");
        EXPECT_EQ(warned.row, "1");
        EXPECT_EQ(warned.reason, "3 file lines have a description that does not start in column 34, where the short "
                                 "text is taken from; most start in column 31, and " +
                                     std::string(rowWord) + " 1's record would hold " + shortText);
    }
    // The demo's catalogs, and the layout these tests write.
    disc.write("GAMES/ASTEROID.ZIP", "x");
    for (const std::string& catalog : {std::string(RAKEN_DEMO_FOLDER) + "/GAM.CAT", std::string(RAKEN_DEMO_FOLDER) + "/raken/GAM.cat"}) {
        std::filesystem::copy_file(catalog, work.at("GAM.CAT"), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(catalog, work.at("raken/GAM.cat"), std::filesystem::copy_options::overwrite_existing);
        for (bool zip : {false, true}) {
            const std::vector<TsvLine> lines = tsv(zip ? std::vector<std::string>{"--zip", "E", "GAMES"}
                                                       : std::vector<std::string>{"E", "GAMES"});
            for (const TsvLine& warned : lines) {
                EXPECT_EQ(warned.reason.find("does not start in column 34"), std::string::npos) << catalog;
            }
        }
    }
    work.write("GAM.CAT", line("A.ZIP") + line("B.ZIP", "two words") + line("C.ZIP", ""));
    for (const TsvLine& warned : tsv({"E", "GAMES"})) EXPECT_NE(warned.status, "WARN") << warned.reason;
}

TEST_F(PreviewRun, columnsShowsTheFirstLinesUnderTheRuler) {
    std::string catalog = "PELLAM DISC - GAMES\r\n";
    for (int i = 0; i < 25; ++i) catalog += line("F" + std::to_string(i) + ".ZIP", std::string(60, 'x'));
    work.write("GAM.CAT", catalog);
    const ProgramResult result = preview({"--columns", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    std::istringstream in(result.output);
    std::vector<std::string> shown;
    for (std::string text; std::getline(in, text);) shown.push_back(text);
    ASSERT_EQ(shown.size(), 25u) << result.output;
    EXPECT_EQ(shown[0], "The catalog C:\\GAM.CAT as raken10 reads it (lines 1-20 of 26):");
    EXPECT_EQ(shown[1], padded("", 12) + "13" + padded("", 9) + "24" + padded("", 8) + "34" + padded("", 37) + "73" +
                            padded("", 4) + "79");
    EXPECT_EQ(shown[2], padded("", 12) + "v" + padded("", 10) + "v" + padded("", 9) + "v" + padded("", 38) + "v" +
                            padded("", 5) + "v");
    EXPECT_EQ(shown[3], "PELLAM DISC - GAMES");
    EXPECT_EQ(shown[4], line("F0.ZIP", std::string(60, 'x')).substr(0, 79));
    EXPECT_EQ(shown[23].substr(0, 3), "13:");
    const ProgramResult refused = preview({"--columns", "--format=tsv", "E", "GAMES"});
    EXPECT_EQ(refused.exitStatus, 2);
}

TEST_F(PreviewRun, aCatalogLongerThanTheTableLogsNothingAndSaysWhy) {
    files({"A.ZIP", "B.ZIP", "C.ZIP"});
    std::string catalog = line("B.ZIP") + line("A.ZIP");
    for (int i = 0; i < 804; ++i) catalog += "filler line\r\n";
    work.write("GAM.CAT", catalog);
    const ProgramResult result = preview({"--format=tsv", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    EXPECT_TRUE(namesWithStatus(lines, "LOGGED").empty()) << result.output;
    ASSERT_GE(lines.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(lines[i].status, "NO LINE");
        EXPECT_EQ(lines[i].reason, "the run ends before its pass: its catalog holds more than 800 lines");
    }
    EXPECT_EQ(lines[0].row, "2");
    EXPECT_EQ(lines[1].row, "1") << "passed over by the resume search no more: the run never searches";
    EXPECT_EQ(lines[2].reason, "not in the catalog");
    EXPECT_EQ(lines[3].reason,
              "the catalog GAM.CAT holds 806 lines, more than the 800-row table of raken10: its run ends with "
              "\"Subscript out of range\" before its pass and logs no file");
    // And so it does.
    runLogger(Logger::catalog, disc, work, "E", "GAMES");
    EXPECT_EQ(work.read("GAMES.LOG"), "");
}

// A name that is a device, and a FIFO where a file is read, end the preview
// at once with status 2; it never opens them (a FIFO would hold it forever).
TEST_F(PreviewRun, devicesAndFifosAreErrorsAndNeverOpened) {
    disc.write("CONTRIB/A.ZIP", "x");
    disc.write("NUL/A.ZIP", "x");
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    struct DeviceCase {
        std::vector<std::string> arguments;
        std::string fifo;  // made in the work folder first
        std::string message;
    } cases[] = {
        {{"E", "CONTRIB"}, "", "the catalog CON.CAT is the console device, which a run would read as the keyboard: "
                               "raken10 ends with \"Bad file name\" before its listing command"},
        {{"--zip", "E", "CONTRIB"}, "", "the catalog \\raken\\CON.cat is the console device"},
        {{"E", "NUL"}, "", "the listing file NUL.DIR is the null device, which a run would read as empty: raken10"},
        {{"E", "GAMES"}, "GAM.CAT", "the catalog GAM.CAT is a FIFO, no file: a run would wait on it for a writer"},
        {{"E", "GAMES"}, "GAMES.DIR", "the listing file GAMES.DIR is a FIFO, no file: a real run would wait on it"},
        {{"--write-ordered=CON.CAT", "E", "GAMES"}, "", "--write-ordered=CON.CAT: it names the console device"},
        {{"--write-ordered=nul", "E", "GAMES"}, "", "--write-ordered=nul: it names the null device"},
    };
    for (const DeviceCase& c : cases) {
        if (!c.fifo.empty()) {
            std::filesystem::remove(work.at(c.fifo));
            ASSERT_EQ(mkfifo(work.at(c.fifo).c_str(), 0600), 0);
        }
        const ProgramResult result = preview(c.arguments);
        EXPECT_EQ(result.exitStatus, 2) << c.message;
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        if (!c.fifo.empty()) {
            std::filesystem::remove(work.at(c.fifo));
            if (c.fifo == "GAM.CAT") work.write("GAM.CAT", line("A.ZIP"));
        }
    }
}

// A FIFO as the login script is no error: the run would wait at its opening
// for a reader, which the report says; the preview never opens it.
TEST_F(PreviewRun, aLoginScriptThatIsAFifoIsForeseenAndNeverOpened) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    work.write("raken/GAM.cat", line("A.ZIP"));
    ASSERT_EQ(mkfifo(work.at("GAMES.LOG").c_str(), 0600), 0);
    for (const char* logger : {"raken10", "raken25"}) {
        std::vector<std::string> arguments{"--format=tsv", "E", "GAMES"};
        if (logger == std::string("raken25")) arguments.insert(arguments.begin(), "--zip");
        const ProgramResult result = preview(arguments);
        EXPECT_EQ(result.exitStatus, 1) << result.errors;
        const std::vector<TsvLine> lines = tsvLinesOf(result.output);
        ASSERT_GE(lines.size(), 2u) << result.output;
        EXPECT_EQ(lines[0].status, "NO LINE");
        EXPECT_EQ(lines[0].reason, "the run waits before its pass: its login script GAMES.LOG is a FIFO, whose "
                                   "opening waits for a reader");
        EXPECT_NE(result.output.find("the login script GAMES.LOG is a FIFO: " + std::string(logger) +
                                     " waits at its opening for a reader, before its pass"),
                  std::string::npos)
            << result.output;
    }
}

TEST_F(PreviewRun, errorsEndWithStatusTwoAndOneLineOnStandardError) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    work.write("notprog.com", "just text");
    disc.write("A/A.ZIP", "x");
    disc.write("GAMES/SUB/B.ZIP", "x");
    disc.write("RAK/A.ZIP", "x");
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
        {{"Q", "GAMES"},
         {},
         "the listing command \"DIR Q:\\GAMES\" failed: Invalid drive specification; drive Q: is not mapped: set "
         "RAKEN_DRIVE_Q to its host folder or disc image"},
        {{"F", "GAMES"},
         {"RAKEN_DRIVE_F=/no/such/folder"},
         "failed: Not ready reading drive F; RAKEN_DRIVE_F names a folder or image that is missing or unreadable"},
        {{"--zip", "e", "RAK"}, {}, "the catalog C:\\RAKEN\\RAK.CAT: Path not found"},
        {{"E", "A"}, {}, "the catalog C:\\A.CAT: File not found"},
        {{"E", "UTILITIES"},
         {},
         "the subdirectory \"UTILITIES\" gives no valid listing name \"UTILITIES.DIR\": Bad file name"},
        {{"E", std::string(56, 'S')},
         {},
         "is longer than 124 characters; the logger would end with \"Illegal function call\""},
        {{"E", "GAMES"},
         {"COMSPEC=C:\\NOSUCH.COM"},
         "the listing command \"DIR E:\\GAMES\" cannot run: COMSPEC names C:\\NOSUCH.COM, which is missing (Illegal "
         "function call); set COMSPEC to the path of COMMAND.COM"},
        {{"E", "GAMES"},
         {"COMSPEC=notprog.com"},
         "COMSPEC names notprog.com (C:\\NOTPROG.COM), which is no program the host can start"},
        {{"E", "GAMES"}, {"COMSPEC="}, "COMSPEC is empty, so the interpreter is \\COMMAND.COM (C:\\COMMAND.COM), "
                                       "which is missing"},
        {{"E", "GA,MES"}, {}, "the subdirectory answer \"GA,MES\" would be refused with \"Redo from start\""},
        {{"\"E\" x", "GAMES"}, {}, "the drive answer \"\"E\" x\" would be refused"},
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

// A drive that is not mapped, or whose RAKEN_DRIVE_F names what is no drive,
// named as the DRIVE or in the SUBDIR answer ("F:X" puts the run's files on
// F:), ends the preview with status 2 and a message that names the entry and
// what it names, in the host's own bytes. A sound drive gets no such advice.
TEST_F(PreviewRun, aDriveThatIsNoDriveNamesItsEntry) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    TempFolder elsewhere;
    elsewhere.write("notes.txt", "no disc image\n");
    const std::string textFile = "RAKEN_DRIVE_F=" + elsewhere.at("notes.txt");
    const std::string missing = elsewhere.at("Jeux \xc3\xa9t\xc3\xa9");  // UTF-8 "Jeux été", never made
    const std::string unmapped = "; drive F: is not mapped: set RAKEN_DRIVE_F to its host folder or disc image";
    const std::string noImage = "; RAKEN_DRIVE_F names a file that cannot be read as a disc image: " +
                                elsewhere.at("notes.txt");
    struct DriveCase {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string messageEnd;  // the end of the one line on standard error
    } cases[] = {
        {{"E", "F:X"}, {}, "gives no valid listing name \"F:X.DIR\": Device unavailable" + unmapped},
        {{"--zip", "E", "F:X"}, {}, "gives no valid listing name \"F:X.DIR\": Device unavailable" + unmapped},
        {{"--columns", "E", "F:X"}, {}, "the catalog F:X.CAT: Device unavailable" + unmapped},
        {{"F", "GAMES"}, {textFile}, "\"DIR F:\\GAMES\" failed: General failure reading drive F" + noImage},
        {{"E", "F:X"}, {textFile}, "the listing \"F:X.DIR\" cannot be read: the disk cannot be read" + noImage},
        {{"--columns", "E", "F:X"}, {textFile}, "the catalog F:\\X.CAT: Disk-media error" + noImage},
        {{"E", "F:X"},
         {"RAKEN_DRIVE_F=" + missing},
         "the listing \"F:X.DIR\" cannot be read: the drive is not ready; RAKEN_DRIVE_F names a folder or image that "
         "is missing or unreadable: " + missing},
        {{"F", "GAMSE"},
         {"RAKEN_DRIVE_F=" + disc.path()},
         "the listing command \"DIR F:\\GAMSE\" failed: File not found"},
    };
    for (const DriveCase& c : cases) {
        const ProgramResult result = preview(c.arguments, c.environment);
        EXPECT_EQ(result.exitStatus, 2) << c.messageEnd;
        EXPECT_EQ(result.output, "") << c.messageEnd;
        EXPECT_TRUE(result.errors.starts_with("raken-preview: ")) << result.errors;
        EXPECT_TRUE(result.errors.ends_with(c.messageEnd + "\n")) << result.errors << "expected the end: " << c.messageEnd;
        EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
    }
    // And the run ends as the message says, having logged nothing.
    const ProgramResult real = runLogger(Logger::catalog, disc, work, "E", "F:X");
    EXPECT_NE(real.output.find("Device unavailable in module"), std::string::npos) << real.output;
    EXPECT_EQ(filesBelow(work).size(), 1u) << "only the catalog stands in the work folder";
}

// An ending signal while the listing command runs ends the preview with 128 +
// the signal's number and no report. The preview is held there by its
// interpreter, a script that notes the preview's process and waits until the
// signal, passed on to it, ends it too. The preview runs with no terminal:
// its input an empty file, its report into a file, its errors into a pipe.
TEST_F(PreviewRun, anEndingSignalEndsItWithTheSignalsStatusAndNoReport) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    TempFolder notes;
    notes.write("input", "");
    ::tests::terminal::PtyOptions options;
    options.arguments = {raken::tests::binFolder() + "/raken-preview", "E", "GAMES"};
    options.environment = {"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC", writeHoldingInterpreter(work, notes)};
    options.workingDirectory = work.path();
    options.standardInputFile = notes.at("input");
    options.standardOutputFile = notes.at("output");
    options.withoutTerminal = true;
    const auto before = folderListing(work);
    ::tests::terminal::PtyRun run(options);
    // The deadline only bounds how long a preview that never starts its interpreter takes to fail.
    constexpr std::chrono::seconds deadline(60);
    ASSERT_TRUE(run.waitFor([&](auto&) { return std::filesystem::exists(notes.at("preview")); }, deadline))
        << "the interpreter never ran: " << run.output();
    ASSERT_EQ(notes.read("preview"), std::to_string(run.pid()) + "\n");
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(deadline)) << run.output();
    EXPECT_EQ(run.exitStatus().code, 128 + SIGTERM) << notes.read("output") << run.output();
    EXPECT_EQ(notes.read("output"), "");
    EXPECT_EQ(run.output(), "raken-preview: stopped by signal 15\n");
    EXPECT_EQ(folderListing(work), before);
}

// Without a ZIP entry raken25 never opens its catalog: a missing one is a
// warning, and the report stands.
TEST_F(PreviewRun, theZipLoggersMissingCatalogWithoutZipEntriesIsAWarning) {
    files({"README.TXT"});
    const ProgramResult result = preview({"--zip", "--format=tsv", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    const std::vector<TsvLine> lines = tsvLinesOf(result.output);
    ASSERT_EQ(lines.size(), 3u) << result.output;
    EXPECT_EQ(lines[0].reason, "the listing holds no ZIP entries");
    EXPECT_EQ(lines[1].reason, "the catalog C:\\RAKEN\\GAM.CAT cannot be opened (Path not found), but raken25 never "
                               "opens it: the listing holds no ZIP entry");
}

TEST_F(PreviewRun, writeOrderedWritesTheCatalogInListingOrderAndNamesTheFile) {
    files({"A.ZIP", "A-B.ZIP", "C.ZIP"});
    const std::string title = "PELLAM DISC - GAMES, a title past column 79 " + std::string(60, '=');
    work.write("GAM.CAT", title + "\r\n" + line("C.ZIP") + "between\r" + line("A-B.ZIP") + line("A.ZIP") +
                              line("GONE.ZIP") + std::string("a byte 0 \0 is dropped\r\n", 23) + "\x1a" + "after the end mark");
    const ProgramResult result = runPreview(disc, work, {"--write-ordered=ordered.cat", "E", "GAMES"});
    EXPECT_EQ(result.exitStatus, 1) << result.errors;
    EXPECT_EQ(work.read("ORDERED.CAT"), title + "\r\n" + line("A.ZIP") + "between\r\n" + line("A-B.ZIP") +
                                            line("C.ZIP") + line("GONE.ZIP") + "a byte 0  is dropped\r\n" + "\x1a" +
                                            "after the end mark");
    const std::string real = std::filesystem::canonical(work.path()).string();
    EXPECT_EQ(result.errors, "raken-preview: wrote the ordered catalog ORDERED.CAT (C:\\ORDERED.CAT), host file " +
                                 real + "/ORDERED.CAT\n");
}

// The host path is the one to type on the host: its bytes as they stand, not
// as glyphs of the DOS code page, which stand for the DOS names alone.
TEST_F(PreviewRun, writeOrderedNamesTheHostFileByItsOwnBytes) {
    files({"A.ZIP"});
    const std::string folder = "Jeux \xc3\xa9t\xc3\xa9";  // "Jeux été" in UTF-8
    work.write(folder + "/GAM.CAT", line("A.ZIP"));
    const ProgramResult result = raken::tests::runProgram(
        {.program = raken::tests::binFolder() + "/raken-preview",
         .workingFolder = work.at(folder),
         .environment = {"RAKEN_DRIVE_E=" + disc.path(), "RAKEN_DRIVE_C=" + work.path()},
         .input = "",
         .arguments = {"--write-ordered=\xe9T\xe9.CAT", "E", "GAMES"}},
        std::chrono::seconds(60));
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    const std::string real = std::filesystem::canonical(work.at(folder)).string();
    EXPECT_EQ(work.read(folder + "/\xe9T\xe9.CAT"), line("A.ZIP"));
    // The DOS names as DOS shows byte 0xE9, a glyph of its own; the host path
    // with the host's bytes, the file's name among them.
    EXPECT_NE(result.errors.find("wrote the ordered catalog \xce\x98T\xce\x98.CAT (C:\\"), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("\\\xce\x98T\xce\x98.CAT), host file " + real + "/\xe9T\xe9.CAT\n"), std::string::npos)
        << result.errors;
}

// Every refusal leaves the work folder as it was, listed before and after:
// a name taken in any form, a name that is no exact 8.3 name, a catalog the
// table cannot hold.
TEST_F(PreviewRun, writeOrderedNeverOverwritesAndRefusesWhatItCannotWriteExactly) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    work.write("ordered.cat", "kept");
    work.write("Q R.NEW", "a host name with a blank, QR~1.NEW to DOS");
    work.makeFolder("FOLDER.CAT");
    std::filesystem::create_symlink("missing.txt", work.at("DANGLE.CAT"));
    std::filesystem::create_symlink("/etc/hostname", work.at("OUT.CAT"));
    // Links DOS does not list, in another letter case than the new name.
    std::filesystem::create_symlink("missing.txt", work.at("dangle.new"));
    std::filesystem::create_symlink("/etc/hostname", work.at("Out.New"));
    const std::pair<std::string, std::string> refusals[] = {
        {"ORDERED.CAT", "C:\\ORDERED.CAT exists already; nothing was written"},
        {"QR~1.NEW", "C:\\QR~1.NEW exists already"},
        {"folder.cat", "C:\\FOLDER.CAT exists already"},
        {"DANGLE.CAT", "C:\\DANGLE.CAT exists already"},
        {"OUT.CAT", "C:\\OUT.CAT exists already"},
        {"DANGLE.NEW", "C:\\DANGLE.NEW exists already"},
        {"OUT.NEW", "C:\\OUT.NEW exists already"},
        {"Q R.NEW", "it holds a blank, which a DOS name cannot"},
        {"LONGNAMEX", "its base name LONGNAMEX is longer than 8 characters, and DOS would cut it"},
        {"GAMES.NEWX", "its extension NEWX is longer than 3 characters, and DOS would cut it"},
        {"A.B.C", "it holds two points"},
        {"NAME.", "it ends in a point"},
        {".CAT", "it has no base name"},
        {"A*.CAT", "it holds a wildcard"},
        {"A+B.CAT", "it holds a character a DOS name cannot: '+'"},
        {"SUB\\NEW.CAT", "give a name without a drive or a folder"},
        {"C:NEW.CAT", "give a name without a drive or a folder"},
    };
    for (const auto& [name, message] : refusals) {
        const ProgramResult result = preview({"--write-ordered=" + name, "E", "GAMES"});
        EXPECT_EQ(result.exitStatus, 2) << name;
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
    }
    std::string oversized = line("A.ZIP");
    for (int i = 0; i < 800; ++i) oversized += "filler\r\n";
    work.write("GAM.CAT", oversized);
    const ProgramResult tooLong = preview({"--write-ordered=NEW.CAT", "E", "GAMES"});
    EXPECT_EQ(tooLong.exitStatus, 2);
    EXPECT_NE(tooLong.errors.find("the catalog holds 801 lines, more than the 800-row table of raken10; a run on the "
                                  "file written would end with \"Subscript out of range\" and log nothing, so nothing "
                                  "was written"),
              std::string::npos)
        << tooLong.errors;
}

// NAME is refused where it is a file the run writes over, its listing file
// or its login script, compared as the DOS names they resolve to: in another
// letter case, standing already, or in the current folder reached through
// its alias or through a link of the drive. A real run does write there.
TEST_F(PreviewRun, writeOrderedRefusesTheFilesTheRunWritesOver) {
    files({"A.ZIP"});
    work.write("GAM.CAT", line("A.ZIP"));
    const std::string overwritten = ", which writes over it: the ordered catalog would be lost; nothing was written\n";
    const std::pair<std::string, std::string> refusals[] = {
        {"GAMES.DIR", "C:\\GAMES.DIR is the listing file of the run"},
        {"games.dir", "C:\\GAMES.DIR is the listing file of the run"},
        {"GAMES.LOG", "C:\\GAMES.LOG is the login script of the run"},
        {"Games.Log", "C:\\GAMES.LOG is the login script of the run"},
    };
    for (const bool scriptStands : {false, true}) {
        if (scriptStands) work.write("GAMES.LOG", "the records of an earlier run");
        for (const auto& [name, message] : refusals) {
            const ProgramResult result = preview({"--write-ordered=" + name, "E", "GAMES"});
            EXPECT_EQ(result.exitStatus, 2) << name;
            EXPECT_EQ(result.output, "") << name;
            EXPECT_EQ(result.errors, "raken-preview: --write-ordered=" + name + ": " + message + overwritten);
        }
    }

    // The current folder C:\RAKEN-~1 (raken-test-XXXXXX to the host), with
    // C:\LINK a link of the drive to it.
    TempFolder top;
    TempFolder current(top.path());
    std::filesystem::create_symlink(std::filesystem::path(current.path()).filename(), top.at("LINK"));
    const std::vector<std::string> driveC{"RAKEN_DRIVE_C=" + top.path()};
    disc.write("raken-disc/GAMES/A.ZIP", "x");  // E:\RAKEN-~1\GAMES
    disc.write("LINK/GAMES/A.ZIP", "x");
    top.write("RA.CAT", line("A.ZIP"));
    top.write("LI.CAT", line("A.ZIP"));
    struct AliasCase {
        std::string subdir, name, message;
    } aliases[] = {
        {"\\RAKEN-~1\\GAMES", "GAMES.DIR", "C:\\RAKEN-~1\\GAMES.DIR is the listing file of the run"},
        {"\\LINK\\GAMES", "games.log",
         "C:\\RAKEN-~1\\GAMES.LOG is the login script of the run (as C:\\LINK\\GAMES.LOG)"},
    };
    for (const AliasCase& c : aliases) {
        const auto before = folderListing(current);
        const ProgramResult result = runPreview(disc, current, {"--write-ordered=" + c.name, "E", c.subdir}, driveC);
        EXPECT_EQ(result.exitStatus, 2) << c.subdir;
        EXPECT_EQ(result.errors, "raken-preview: --write-ordered=" + c.name + ": " + c.message + overwritten);
        EXPECT_EQ(folderListing(current), before) << c.subdir;
    }
    // Through the link, the run's login script is the current folder's GAMES.LOG.
    runLogger(Logger::catalog, disc, current, "E", "\\LINK\\GAMES", -1, driveC);
    EXPECT_EQ(loggedNames(current.read("GAMES.LOG")), (std::vector<std::string>{"A.ZIP"}));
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
