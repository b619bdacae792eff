// raken25 run as a user runs it with the answers on standard input and the
// transcript on standard output: records, transcript and files left behind.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace raken::tests {
namespace {

// The cast to unsigned char is needed because toupper is undefined for a negative value, which a
// plain char holding a byte above 127 can be.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Each test gets its own pair of folders for the two drives. The static helpers build the answers,
// the expected transcript, the expected records and the expected error report, so a test spells
// out just what is special to it.
class ZipLoggerRun : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:
    TempFolder work;  // drive C:, the current directory

    // GAMES mixes three ZIP files with two other files and a folder, so its listing also has
    // entries to be passed over. DOCS has no ZIP file at all.
    void SetUp() override {
        for (const char* name : {"CHESS.ZIP", "BRIDGE.ZIP", "GOLF.ZIP", "README", "TOOL.EXE"}) {
            disc.write(std::string("GAMES/") + name, "x");
        }
        disc.makeFolder("GAMES/SUB");
        disc.makeFolder("DOCS");
        disc.write("DOCS/READ.ME", "x");
    }

    ProgramResult run(const std::string& answers, std::vector<std::string> extraEnvironment = {}) {
        std::vector<std::string> environment{"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC"};
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        return runProgram({binFolder() + "/raken25", work.path(), environment, answers});
    }

    // The order is that of the program's questions: drive, subdirectory, keyword, uploader, LIB
    // name. The last three are fixed, and dialogue() and record() repeat them, so a change here
    // must be made in all three.
    static std::string answerLines(const std::string& drive, const std::string& subdir) {
        return drive + "\r\n" + subdir + "\r\nStrategy\r\nSysop Sam\r\ngames lib\r\n";
    }

    // Each answer is expected back behind its question exactly as typed, and the two file names
    // repeat the subdirectory in the typed case: "games" gives "games.DIR" here, although the
    // tests find the file itself as GAMES.LOG.
    static std::string dialogue(const std::string& drive, const std::string& subdir) {
        return "Enter the drive letter of your CD ROM (no colon): ? " + drive +
               "\r\n"
               "\r\n"
               "Enter the name of the subdirectory on the CD ROM\r\n"
               "you wish to login to your ZBBS: ? " +
               subdir +
               "\r\n"
               "\r\n"
               "Enter the keyword to use with files in this directory: ? Strategy\r\n"
               "\r\n"
               "Enter the name of the uploader for the ZBBS LIB directory: ? Sysop Sam\r\n"
               "\r\n"
               "Enter the LIB name these files will be logged into: ? games lib\r\n" +
               subdir + ".DIR\r\n" + subdir + ".LOG\r\nBuilding LOG file...\r\n";
    }

    // SHORT takes up to 40 characters from column 34 of the catalog line and LONG up to 50 from
    // column 24. The length checks keep substr from throwing on a shorter line. "CHESS.ZIP    1234
    // 01-02-95  Chess" has 33 characters, so SHORT is empty and LONG is "-95  CHESS".
    static std::string record(const std::string& name, const std::string& line) {
        std::string shortText = line.size() >= 34 ? upper(line.substr(33, 40)) : "";
        std::string longText = line.size() >= 24 ? upper(line.substr(23, 50)) : "";
        return "LOGIN games lib\\" + name + "\r\nSHORT=" + shortText + "\r\nLONG=" + longText +
               "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\nKEYWORD=CDROM\r\n";
    }

    // The address is checked for its form alone, and the closing $ lets nothing follow the report.
    // The error text goes into the expression as it is, so a character special to regular
    // expressions would have to be escaped by the caller.
    static std::string reportPattern(const std::string& error) {
        return "\r\n" + error + " in module RAKEN25  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$";
    }
};

TEST_F(ZipLoggerRun, LogsEachDescribedZipEntryOnceInListingOrder) {
    const std::string golf = "GOLF.ZIP     4711 01-02-95  Eighteen holes of golf, with a course editor and more";
    const std::string chess = "CHESS.ZIP    1234 01-02-95  Chess";
    // The catalog's name is the first three letters of the subdirectory. GOLF stands before CHESS
    // here, yet the log follows the listing; BRIDGE.ZIP is on the disc without a catalog line and
    // so gets no record.
    work.write("raken/GAM.cat", "Title\r\n" + golf + "\r\nchess.zip    lower case never matches\r\n" + chess +
                                    "\r\nCHESS.ZIP    a second line for the same name\r\nREADME whatever\r\n");
    ProgramResult result = run(answerLines("E", "GAMES"));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(work.read("GAMES.LOG"), record("CHESS.ZIP", chess) + record("GOLF.ZIP", golf));
    // The transcript shows the whole catalog line in capitals, whereas the log has the cut pieces:
    // the SHORT of GOLF.ZIP begins in mid-word with "EEN HOLES".
    EXPECT_EQ(result.output, dialogue("E", "GAMES") + upper(chess) + "\r\n" + upper(golf) + "\r\n");
    EXPECT_TRUE(work.exists("GAMES.DIR")) << "the listing file stays";
}

TEST_F(ZipLoggerRun, AnswersInSmallLettersStayAsTyped) {
    work.write("raken/gam.cat", "CHESS.ZIP    1234 01-02-95  Chess\r\n");
    ProgramResult result = run(answerLines("e", "games"));
    EXPECT_EQ(result.output, dialogue("e", "games") + "CHESS.ZIP    1234 01-02-95  CHESS\r\n");
    EXPECT_EQ(work.read("GAMES.LOG"), record("CHESS.ZIP", "CHESS.ZIP    1234 01-02-95  Chess"));
}

// No raken folder is made, and the run still ends with status 0: the catalog matters only once a
// ZIP entry needs its description.
TEST_F(ZipLoggerRun, AListingWithoutZipEntriesNeedsNoCatalog) {
    ProgramResult result = run(answerLines("E", "DOCS"));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, dialogue("E", "DOCS"));
    EXPECT_EQ(work.read("DOCS.LOG"), "");
}

// raken25 takes the subdirectory as typed: "con" is the console as its
// listing, its login script and its catalog \raken\con.cat; "Conr" makes the
// catalog \raken\Con.cat alone a device. Either ends with "Bad file name"
// before the listing command, and nothing is created.
TEST_F(ZipLoggerRun, ANameThatIsADeviceEndsTheRunBeforeAnythingIsMade) {
    for (const char* subdir : {"con", "Conr", "NUL"}) {
        // The folder and the catalogs exist, so the refusal can come from the name alone and not
        // from something that is missing.
        disc.write(std::string(subdir) + "/CHESS.ZIP", "x");
        work.write("raken/CON.cat", "CHESS.ZIP    1234 01-02-95  Chess\r\n");
        work.write("raken/NUL.cat", "CHESS.ZIP    1234 01-02-95  Chess\r\n");
        ProgramResult result = run(answerLines("E", subdir));
        EXPECT_EQ(result.exitStatus, 64) << subdir;
        // The report must come straight behind the last answer, with no .DIR or .LOG name shown
        // between them.
        EXPECT_TRUE(std::regex_search(result.output, std::regex("logged into: \\? games lib\r\n" +
                                                                reportPattern("Bad file name"))))
            << subdir << "\n" << result.output;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work.path()))
            left.push_back(std::filesystem::relative(entry.path(), work.path()).string());
        // A directory iterator gives its entries in no fixed order, so they are sorted before the
        // comparison.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"raken", "raken/CON.cat", "raken/NUL.cat"})) << subdir;
    }
}

TEST_F(ZipLoggerRun, AMissingCatalogEndsTheRunAtTheFirstZipEntry) {
    struct Case {
        bool makeFolder;
        std::string error;
        int status;
    } cases[] = {{false, "Path not found", 76}, {true, "File not found", 53}};
    for (const Case& c : cases) {
        // A new drive C for each case keeps the log and listing of the first run out of the
        // second. run() is tied to the fixture's folder, so runProgram is called directly.
        TempFolder fresh;
        if (c.makeFolder) fresh.makeFolder("raken");
        ProgramResult result = runProgram(
            {binFolder() + "/raken25", fresh.path(), {"RAKEN_DRIVE_E=" + disc.path()}, answerLines("E", "GAMES")});
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_TRUE(
            std::regex_search(result.output, std::regex("Building LOG file\\.\\.\\.\r\n" + reportPattern(c.error))))
            << result.output;
        EXPECT_EQ(fresh.read("GAMES.LOG"), "") << c.error;
    }
}

TEST_F(ZipLoggerRun, OnlyCapitalZipInTheListingIsAZipEntry) {
    // All three names have a catalog line, so the case of the extension in the listing is all that
    // can decide which are logged.
    work.write("raken/GAM.cat", "CHESS.ZIP x\r\nGOLF.ZIP y\r\nBRIDGE.ZIP z\r\n");
    work.write("listing.txt",
               " Volume in drive E is DEMO\r\n\r\nCHESS    zip        1 01-02-95  1:00a\r\nGOLF     Zip        1 "
               "01-02-95  1:00a\r\nBRIDGE   ZIP        1 01-02-95  1:00a\r\nSHORT\r\n");
    // The stub is copied into the folder that serves as drive C so that COMSPEC can name it by a
    // DOS path. The real disc has all three files in capitals; a record for BRIDGE.ZIP alone
    // therefore shows that the prepared listing was used.
    std::filesystem::copy_file(binFolder() + "/listing_stub", work.at("STUB.COM"));
    ProgramResult result = run(answerLines("E", "GAMES"), {"COMSPEC=" + std::string("C:\\STUB.COM"),
                                                           "RAKEN_TEST_LISTING=" + work.at("listing.txt")});
    EXPECT_EQ(work.read("GAMES.LOG"), record("BRIDGE.ZIP", "BRIDGE.ZIP z"));
    EXPECT_EQ(result.output, dialogue("E", "GAMES") + "BRIDGE.ZIP Z\r\n");
}

// A DOS file name has at most eight characters before the dot, and the listing and the log are
// both named after the subdirectory.
TEST_F(ZipLoggerRun, ASubdirectoryOfNineCharactersEndsTheRunAtTheListing) {
    ProgramResult result = run(answerLines("E", "UTILITIES"));
    EXPECT_TRUE(std::regex_search(result.output, std::regex("games lib\r\n" + reportPattern("Bad file name"))))
        << result.output;
    EXPECT_FALSE(work.exists("UTILITIES.LOG"));
}

// A catalog folder linked out of drive C is no part of it: the run goes as
// when the folder is missing, and the catalog outside is never read.
TEST_F(ZipLoggerRun, ACatalogFolderLinkedOutOfTheDriveIsNotFound) {
    TempFolder outside;
    outside.write("raken/GAM.cat", "CHESS.ZIP    1234 01-02-95  Read from outside the drive\r\n");
    std::filesystem::create_symlink(outside.at("raken"), work.at("raken"));
    ProgramResult linked = run(answerLines("E", "GAMES"));
    // This removes the link and not the folder it points to, so the second run has no raken folder
    // at all and gives the result to compare with.
    std::filesystem::remove(work.at("raken"));
    ProgramResult missing = run(answerLines("E", "GAMES"));
    EXPECT_EQ(linked.exitStatus, missing.exitStatus);
    EXPECT_EQ(linked.output, missing.output);
    // The search is for capitals because a catalog line would appear in the transcript in
    // capitals.
    EXPECT_EQ(linked.output.find("OUTSIDE"), std::string::npos) << linked.output;
    EXPECT_EQ(outside.read("raken/GAM.cat"), "CHESS.ZIP    1234 01-02-95  Read from outside the drive\r\n");
}

}  // namespace
}  // namespace raken::tests
