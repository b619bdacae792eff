// raken10 run as a user runs it with the answers on standard input and the
// transcript on standard output: the login script, the transcript and the
// files left behind, byte for byte, for the main path and the early endings.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace raken::tests {
namespace {

// A ZIP archive without entries: the 4-byte signature and 18 zero bytes, 22 in all. The zeros need
// the constructor with a count, since a literal would end at the first of them.
const std::string zipBytes = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// Cuts as well as fills: text longer than width loses its end.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A catalog line: the name, then the columns that reach only the long text
// (24-33), then the short description from column 34.
std::string catalogLine(const std::string& name, const std::string& description) {
    // 23 characters for the name and 10 for the date with its two blanks make 33, so the
    // description starts at index 33, which is column 34.
    return padded(name, 23) + "01-02-95  " + description;
}

// GoogleTest makes a new fixture object for each test, so each starts with its own two folders;
// runs within one test share them and see what the earlier run left.
class CatalogLoggerRun : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:
    TempFolder work;  // drive C:, the current directory

    void SetUp() override {
        // The names cover different cases: ordinary ones, short extensions, small letters, a base
        // too long for 8.3, and no extension. The folder SUB made below adds an entry that is no
        // file.
        for (const char* name :
             {"CHESS12.ZIP", "BRIDGE.ZIP", "GO.C", "MAZE.DB", "tetris.zip", "LongAdventure.zip", "README"}) {
            disc.write(std::string("GAMES/") + name, zipBytes);
        }
        disc.makeFolder("GAMES/SUB");
    }

    ProgramResult run(const std::string& answers, std::vector<std::string> extraEnvironment = {}) {
        // Drive E: is pointed at the disc folder, and the time zone is fixed so that the host's
        // own setting plays no part. A test adds variables such as COMSPEC through
        // extraEnvironment.
        std::vector<std::string> environment{"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC"};
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        return runProgram({binFolder() + "/raken10", work.path(), environment, answers});
    }

    // The order is that of the questions: drive, library, subdirectory, keyword, uploader. Except
    // for the subdirectory, dialogue and record repeat these answers, so a change here has to be
    // made there too.
    static std::string answerLines(const std::string& subdir) {
        return "e:\r\ngames lib\r\n" + subdir + "\r\nStrategy\r\nSysop Sam\r\n";
    }

    // The transcript shows the answers as typed, "games lib" in small letters, while the login
    // script carries GAMES LIB.
    static std::string dialogue(const std::string& typedSubdir) {
        return "RAKEN v1.0 - written by the Raken Software team\r\n"
               "For use with the Pellam CD-ROM Disk and The Zandrel BBS File Library\r\n"
               "Raken Software, Harbor City - telephone (555) 010-2510\r\n"
               "\r\n\r\n"
               "Enter the drive letter of your CD ROM (no colon): ? e:\r\n"
               "Enter the LIB name these files will be logged into: ? games lib\r\n"
               "\r\n"
               "Enter the name of the subdirectory on the CD ROM to log-in? " +
               typedSubdir +
               "\r\n"
               "\r\n"
               "Enter the keyword to use with files in this directory: ? Strategy\r\n"
               "\r\n"
               "Enter the name of the uploader for the ZBBS LIB directory: ? Sysop Sam\r\n"
               "\r\n"
               "Reading File Names.......\r\n";
    }

    // row79 must be filled or cut to 79 characters first. SHORT takes columns 34-79 (33 + 46 = 79)
    // and LONG columns 24-79 (23 + 56 = 79), so LONG also holds the date; a row shorter than 33
    // would make substr throw.
    static std::string record(const std::string& name, const std::string& row79) {
        std::string upper = row79;
        // The cast is needed because toupper is undefined for negative values, which bytes above
        // 127 become where char is signed.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "LOGIN GAMES LIB\\" + name + "\r\nSHORT=" + upper.substr(33, 46) + "\r\nLONG=" + upper.substr(23, 56) +
               "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\n";
    }
};

TEST_F(CatalogLoggerRun, LogsTheDescribedFilesInListingOrder) {
    const std::string bridge = catalogLine("BRIDGE.ZIP", "Contract bridge");
    // The description has 59 characters, so the line has 92 and is cut at 79; the 46 that remain
    // end with "book that". The name in small letters must still match CHESS12.ZIP.
    const std::string chess = catalogLine("chess12.zip", "Chess, twelve levels, and an opening book that runs past 79");
    const std::string tetris = catalogLine("TETRIS.ZIP", "Falling blocks");
    work.write("GAM.CAT", "PELLAM DISC - GAMES\r\n" + bridge + "\r\n" + chess + "\r\n" +
                              catalogLine("NOTHERE.ZIP", "Not on the disc") + "\r\n\r\n" + tetris + "\r\n" +
                              catalogLine("README", "no extension, never logged") + "\r\n");

    ProgramResult result = run(answerLines("games"));

    EXPECT_EQ(result.exitStatus, 0);
    const std::string chessRow = chess.substr(0, 79);
    // SetUp writes CHESS12.ZIP before BRIDGE.ZIP, yet BRIDGE.ZIP is expected first: the order of
    // creation does not count.
    EXPECT_EQ(work.read("GAMES.LOG"), record("BRIDGE.ZIP", padded(bridge, 79)) + record("CHESS12.ZIP", chessRow) +
                                          record("TETRIS.ZIP", padded(tetris, 79)));
    // On the screen the name is filled to 13 and followed by a blank, then comes the same
    // 46-character text as in SHORT.
    auto screenLine = [](const std::string& name, const std::string& row79) {
        std::string upper = row79;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return padded(name, 13) + " " + upper.substr(33, 46) + "\r\n";
    };
    // The 7 counts every catalog line: the heading, four ZIP names, the empty line and README.
    // Three of them lead to records.
    EXPECT_EQ(result.output, dialogue("games") + "Reading Descriptions from GAM.CAT\r\n" + " 7 \r\n" +
                                 screenLine("BRIDGE.ZIP", padded(bridge, 79)) + screenLine("CHESS12.ZIP", chessRow) +
                                 screenLine("TETRIS.ZIP", padded(tetris, 79)) +
                                 "Log File Created: GAMES.LOG\r\n"
                                 "Number of Files:  3 \r\n"
                                 "\r\n"
                                 "Type SHELFIN @C:\\RAKEN\\GAMES.LOG to log these files into your Zandrel BBS.\r\n");
    EXPECT_FALSE(work.exists("GAMES.DIR")) << "the listing file is deleted at the end";
    EXPECT_EQ(result.errors, "");
}

TEST_F(CatalogLoggerRun, CatalogBytesOfAnyKindFollowTheReadingRules) {
    disc.write("GAMES/A.ZIP", zipBytes);
    // On a host that tells case apart, this file stands beside tetris.zip from SetUp, and the
    // script must still hold just one record named TETRIS.ZIP.
    disc.write("GAMES/TETRIS.ZIP", zipBytes);
    // The zero byte is added as a string of length 1, since inside a literal it would end the
    // text. "Con", 0, "tract" must be read as "Contract".
    const std::string bridge = catalogLine("BRIDGE.ZIP", "Con") + std::string(1, '\0') + "tract";
    const std::string tetris = catalogLine("TETRIS.ZIP", "caf\x82 \x9a blocks");
    work.write("GAM.CAT", "A.ZIP\tx\r\n" +                            // a tab is no blank: row name "A.ZIP\tx"
                              bridge + "\r\n" +                       // byte 0 is dropped
                              "CHESS12.ZIP\nGO.C   x\r\n" +           // a lone LF joins: a 13-character row name
                              tetris + "\r\n" +                       // code page 437 bytes stay as they are
                              "\x1a" + "README.ZIP never read\r\n");  // byte 26 ends the data
    ProgramResult result = run(answerLines("GAMES"));
    EXPECT_EQ(result.exitStatus, 0);
    // The expected row is built by taking the byte out before filling to 79; the other way round
    // it would be one character short.
    std::string bridgeRead = bridge;
    bridgeRead.erase(bridgeRead.find('\0'), 1);
    EXPECT_EQ(work.read("GAMES.LOG"),
              record("BRIDGE.ZIP", padded(bridgeRead, 79)) + record("TETRIS.ZIP", padded(tetris, 79)));
    // Four rows: the tab line, BRIDGE, the joined line and TETRIS. The joined line counts once,
    // and its name, cut to 13 characters, is "CHESS12.ZIP\nG", which matches neither file.
    EXPECT_NE(result.output.find("Reading Descriptions from GAM.CAT\r\n 4 \r\n"), std::string::npos) << result.output;
    // Only a to z are raised: byte 82 is a small e with acute, which has a capital in code page
    // 437, but it must stay 82.
    EXPECT_NE(work.read("GAMES.LOG").find("SHORT=CAF\x82 \x9a BLOCKS"), std::string::npos);
}

TEST_F(CatalogLoggerRun, NoMatchGivesAnEmptyScriptAndZeroFiles) {
    // The catalog is there but empty, which is no error: the run goes on to its summary, unlike
    // the run without a catalog in the next test.
    work.write("GAM.CAT", "");
    ProgramResult result = run(answerLines("GAMES"));
    EXPECT_EQ(work.read("GAMES.LOG"), "");
    EXPECT_NE(result.output.find("Reading Descriptions from GAM.CAT\r\n 0 \r\nLog File Created: GAMES.LOG\r\n"
                                 "Number of Files:  0 \r\n"),
              std::string::npos)
        << result.output;
}

TEST_F(CatalogLoggerRun, MissingCatalogEndsTheRunWithTheReportAndKeepsTheListing) {
    ProgramResult first = run(answerLines("GAMES"));
    // The second run starts with the files the first one left, and must still give the same
    // transcript, address included.
    ProgramResult second = run(answerLines("GAMES"));
    EXPECT_EQ(first.exitStatus, 53) << "the exit status is the report's number";
    // The address is matched by its form, four hexadecimal digits on each side of the colon, so
    // the test does not depend on one value.
    const std::regex report(
        "Reading Descriptions from GAM\\.CAT\r\n\r\nFile not found in module RAKEN10  at address "
        "[0-9A-F]{4}:[0-9A-F]{4}\r\n$");
    EXPECT_TRUE(std::regex_search(first.output, report)) << first.output;
    EXPECT_EQ(first.output, second.output) << "the site is the same in every run";
    EXPECT_EQ(work.read("GAMES.LOG"), "");
    EXPECT_TRUE(work.exists("GAMES.DIR"));
}

TEST_F(CatalogLoggerRun, EarlyEndingsReportTheFailingStep) {
    // Each case names the last line shown before the report, which tells at what step the run
    // stopped, and the error number that becomes the exit status.
    struct Case {
        std::string subdir;
        std::vector<std::string> environment;
        std::string before;  // the transcript's last line before the report
        std::string error;
        int status;
    } cases[] = {
        // UTILITIES.DIR breaks the 8.3 rule: the listing file cannot be opened.
        {"UTILITIES", {}, "Reading Descriptions from UTI.CAT\r\n", "Bad file name", 64},
        // "DIR E:\" + 56 characters + " >" + the same + ".DIR" is longer than 124.
        {std::string(56, 'S'), {}, "Reading File Names.......\r\n", "Illegal function call", 5},
        {"GAMES", {"COMSPEC=C:\\NOSUCH.COM"}, "Reading File Names.......\r\n", "Illegal function call", 5},
    };
    for (const Case& c : cases) {
        ProgramResult result = run(answerLines(c.subdir), c.environment);
        EXPECT_EQ(result.exitStatus, c.status) << c.subdir;
        // The transcript line becomes part of a pattern, so its dots and backslashes are escaped
        // first: "UTI.CAT" turns into "UTI\.CAT". Unescaped, a dot would match any character.
        const std::regex report(std::regex_replace(c.before, std::regex("[.\\\\]"), "\\$&") + "\r\n" + c.error +
                                " in module RAKEN10  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
        EXPECT_TRUE(std::regex_search(result.output, report)) << c.subdir << "\n" << result.output;
        EXPECT_FALSE(work.exists(c.subdir + ".LOG")) << c.subdir;
    }
}

// A subdirectory whose name makes a device: CONTRIB gives the catalog
// CON.CAT (the console), NUL gives NUL.DIR, NUL.LOG and NUL.CAT (the null
// device). The run ends with "Bad file name" once the names are made, before
// the listing command: no listing, no login script, nothing created at all.
TEST_F(CatalogLoggerRun, ANameThatIsADeviceEndsTheRunBeforeAnythingIsMade) {
    // The three answers cover a device made by cutting to three letters (contrib), a device as the
    // whole name (NUL), and one in mixed case (Con).
    for (const char* subdir : {"contrib", "NUL", "Con"}) {
        disc.write(std::string("CONTRIB/CHESS.ZIP"), zipBytes);
        // Folders and catalogs of these names do exist on the host, so the run cannot be ending
        // merely because something is not found.
        disc.makeFolder("NUL");
        disc.makeFolder("CON");
        work.write("CON.CAT", catalogLine("CHESS.ZIP", "chess") + "\r\n");
        work.write("NUL.CAT", catalogLine("CHESS.ZIP", "chess") + "\r\n");
        ProgramResult result = run(answerLines(subdir));
        EXPECT_EQ(result.exitStatus, 64) << subdir;
        const std::regex report(
            "Reading File Names\\.{7}\r\n\r\nBad file name in module RAKEN10  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
        EXPECT_TRUE(std::regex_search(result.output, report)) << subdir << "\n" << result.output;
        EXPECT_EQ(result.output.find("Log File Created"), std::string::npos) << subdir;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(work.path()))
            left.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared. Only the two catalogs the test wrote may be there.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"CON.CAT", "NUL.CAT"})) << subdir;
    }
}

// A system too old to run on: status 1, whether it shows its text or nothing.
TEST_F(CatalogLoggerRun, AnOldSystemEndsWithStatusOne) {
    // The two versions take the two endings: 1.10 shows nothing, 2.05 shows one line. The whole
    // output is compared, so a question asked before the check would fail the test.
    const ProgramResult silent = run(answerLines("GAMES"), {"RAKEN_DOS_VERSION=1.10"});
    EXPECT_EQ(silent.exitStatus, 1);
    EXPECT_EQ(silent.output, "");
    const ProgramResult refused = run(answerLines("GAMES"), {"RAKEN_DOS_VERSION=2.05"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.output, "\r\nRequires DOS 2.10 or later\r\n");
    EXPECT_FALSE(work.exists("GAMES.DIR"));
}

TEST_F(CatalogLoggerRun, InputEndingBeforeTheLastAnswerIsAFatalError) {
    // Three of the five answers are given, so the fourth question, the keyword, is the one that
    // meets the end of the input.
    ProgramResult result = run("E\r\nLIB\r\nGAMES\r\n");
    EXPECT_EQ(result.exitStatus, 62);
    const std::regex report(
        "Enter the keyword to use with files in this directory: \\? \r\nInput past end of file in module RAKEN10  at "
        "address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
    EXPECT_TRUE(std::regex_search(result.output, report)) << result.output;
}

TEST_F(CatalogLoggerRun, TwoRunsLeaveTheScriptOfTheSecond) {
    work.write("GAM.CAT", catalogLine("BRIDGE.ZIP", "Contract bridge") + "\r\n");
    // The old content is far longer than the new script and made of a letter the script does not
    // use; if the file were overwritten without being emptied, an x would remain.
    work.write("GAMES.LOG", std::string(3000, 'x'));
    run(answerLines("GAMES"));
    const std::string once = work.read("GAMES.LOG");
    run(answerLines("GAMES"));
    EXPECT_EQ(work.read("GAMES.LOG"), once);
    EXPECT_EQ(once.find('x'), std::string::npos);
    // 16 characters for "LOGIN GAMES LIB\", 10 for the name and 2 for CR LF make 28.
    EXPECT_EQ(once.substr(0, 28), "LOGIN GAMES LIB\\BRIDGE.ZIP\r\n");
}

// A link that leads out of its drive is no part of it: a disc folder linked
// to an outside folder is as missing, a login script linked to an outside
// file is never written, and COMSPEC naming a link to outside starts nothing.
TEST_F(CatalogLoggerRun, LinksThatLeadOutOfTheirDrivesAreNoPartOfThem) {
    TempFolder outside;
    outside.write("OUTL/SECRET.ZIP", zipBytes);
    outside.write("GAMES.LOG", "kept");
    work.write("OUT.CAT", catalogLine("SECRET.ZIP", "From outside the disc") + "\r\n");
    std::filesystem::create_symlink(outside.at("OUTL"), disc.at("OUTL"));
    ProgramResult linked = run(answerLines("OUTL"));
    // Removes the link, not the folder behind it. The same answers then run without the link, and
    // both runs must look alike, whatever that ending is.
    std::filesystem::remove(disc.at("OUTL"));
    ProgramResult missing = run(answerLines("OUTL"));
    EXPECT_EQ(linked.exitStatus, missing.exitStatus);
    EXPECT_EQ(linked.output, missing.output);
    EXPECT_EQ(linked.output.find("SECRET"), std::string::npos) << linked.output;
    // The script may or may not have been made; if it was, it must hold no record.
    if (work.exists("OUTL.LOG")) {
        EXPECT_EQ(work.read("OUTL.LOG"), "");
    }

    work.write("GAM.CAT", catalogLine("BRIDGE.ZIP", "Contract bridge") + "\r\n");
    std::filesystem::create_symlink(outside.at("GAMES.LOG"), work.at("GAMES.LOG"));
    ProgramResult script = run(answerLines("GAMES"));
    EXPECT_EQ(outside.read("GAMES.LOG"), "kept");
    // The link itself must survive too: replacing it with a new file would leave the outside file
    // unchanged but still fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(work.at("GAMES.LOG")));
    EXPECT_NE(script.output.find(" in module RAKEN10  at address "), std::string::npos) << script.output;
    // Taken away so that the two runs below differ only in their COMSPEC.
    std::filesystem::remove(work.at("GAMES.LOG"));

    // The link leads to the COMMAND.COM in the programs' own folder, so following it would find a
    // file. Ending like the run with NOSUCH.COM shows that it was not followed.
    std::filesystem::create_symlink(binFolder() + "/COMMAND.COM", work.at("LINKED.COM"));
    ProgramResult linkedShell = run(answerLines("GAMES"), {"COMSPEC=C:\\LINKED.COM"});
    ProgramResult missingShell = run(answerLines("GAMES"), {"COMSPEC=C:\\NOSUCH.COM"});
    EXPECT_EQ(linkedShell.output, missingShell.output);
    EXPECT_NE(linkedShell.output.find("Illegal function call"), std::string::npos) << linkedShell.output;
}

}  // namespace
}  // namespace raken::tests
