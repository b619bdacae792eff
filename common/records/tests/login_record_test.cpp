// The login records both programs write, byte for byte, and the screen line
// shown for each.

#include "common/records/login_record.h"
#include "common/files/files.h"
#include "common/run_context.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace raken::records {
namespace {

class LoginRecords : public ::testing::Test {
protected:
    tests::TempFolder folder;
    platform::testing::TestHost testHost{folder.path()};
    RunContext run{.host = testHost.host, .moduleName = "RAKEN10 "};
    DialogueAnswers answers{"E", "GAMES LIB", "GAMES", "Strategy", "Sysop Sam"};

    void SetUp() override { files::openForOutput(run, loginScriptFile, "GAMES.LOG"); }

    std::string script() {
        files::closeAll(run);
        return folder.read("GAMES.LOG");
    }

    static std::string row(std::string text) {
        text.resize(79, ' ');
        return text;
    }
};

TEST_F(LoginRecords, RecordLinesWithAndWithoutTheCdromKeyword) {
    LoginRecord record{"LIB", "A.ZIP", "short ", "long", "", ""};
    writeLoginRecord(run, record, false);
    writeLoginRecord(run, {"", "B.ZIP", "", "", "me", "CDROM"}, true);
    EXPECT_EQ(script(),
              "LOGIN LIB\\A.ZIP\r\nSHORT=short \r\nLONG=long\r\nSTATUS=A\r\nFROM=\r\nKEYWORD=\r\n"
              "LOGIN \\B.ZIP\r\nSHORT=\r\nLONG=\r\nSTATUS=A\r\nFROM=me\r\nKEYWORD=CDROM\r\nKEYWORD=CDROM\r\n");
}

TEST_F(LoginRecords, CatalogFormTakesColumns24And34To79InCapitals) {
    std::string name = "CHESS12.ZIP";
    std::string line = row(name + std::string(23 - name.size(), ' ') + "long part " + "chess for two, 3D board!");
    int loggedCount = 4;
    logCatalogMatch(run, answers, name, line, loggedCount);
    EXPECT_EQ(loggedCount, 5);
    std::string shortText = "CHESS FOR TWO, 3D BOARD!" + std::string(22, ' ');
    ASSERT_EQ(shortText.size(), 46u);
    EXPECT_EQ(script(), "LOGIN GAMES LIB\\CHESS12.ZIP\r\nSHORT=" + shortText + "\r\nLONG=LONG PART " + shortText +
                            "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\n");
    EXPECT_EQ(testHost.screen.rowText(1), name + "   " + shortText + std::string(20, ' '));
}

TEST_F(LoginRecords, CatalogFormOfAShortLineIsAllBlanks) {
    int loggedCount = 0;
    logCatalogMatch(run, answers, "ABCDEFGH.ZIP", row("ABCDEFGH.ZIP"), loggedCount);
    std::string written = script();
    EXPECT_NE(written.find("SHORT=" + std::string(46, ' ') + "\r\n"), std::string::npos);
    EXPECT_NE(written.find("LONG=" + std::string(56, ' ') + "\r\n"), std::string::npos);
    // A 12-character name: one blank from the tab, then the blank before the text.
    EXPECT_EQ(testHost.screen.rowText(1), "ABCDEFGH.ZIP" + std::string(68, ' '));
    EXPECT_EQ(run.console.row, 2);
}

TEST_F(LoginRecords, ZipFormTakesColumns24To73AndShowsTheWholeLine) {
    std::string line = "GAME.ZIP    abcdefghijk0123456789xy short description that runs on past col 73 end";
    logZipMatch(run, answers, "GAME.ZIP", line);
    std::string longText = "0123456789XY SHORT DESCRIPTION THAT RUNS ON PAST C";
    std::string shortText = "XY SHORT DESCRIPTION THAT RUNS ON PAST C";
    ASSERT_EQ(line.substr(23, 50), "0123456789xy short description that runs on past c");
    EXPECT_EQ(script(), "LOGIN GAMES LIB\\GAME.ZIP\r\nSHORT=" + shortText + "\r\nLONG=" + longText +
                            "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\nKEYWORD=CDROM\r\n");
    // The screen line is the whole catalog line in capitals; it runs on to row 2.
    std::string upper = "GAME.ZIP    ABCDEFGHIJK0123456789XY SHORT DESCRIPTION THAT RUNS ON PAST COL 73 END";
    EXPECT_EQ(testHost.screen.rowText(1), upper.substr(0, 80));
    EXPECT_EQ(testHost.screen.rowText(2).substr(0, upper.size() - 80), upper.substr(80));
}

TEST_F(LoginRecords, ZipFormOfAThirtyCharacterLine) {
    logZipMatch(run, answers, "A.ZIP", "A.ZIP                  long xy");
    std::string written = script();
    EXPECT_NE(written.find("SHORT=\r\nLONG=LONG XY\r\n"), std::string::npos) << written;
}

// Reading keeps line feeds inside a catalog line, and a carriage return right
// after one; in the script each stands as a blank, so no record gains or loses
// a line. Found by fuzzing the record writers.
TEST_F(LoginRecords, LineEndBytesOfACatalogLineStandAsBlanks) {
    struct Case {
        const char* name;
        std::string line;
        bool zipForm;
        std::string shortText;
        std::string longText;
    };
    const std::string name = "A.ZIP";
    const std::string lead = name + std::string(18, ' ') + "long part ";  // characters 1-33
    const Case cases[] = {
        {"catalog form, LF CR LF", lead + "one\n\r\ntwo", false, "ONE   TWO" + std::string(37, ' '),
         "LONG PART ONE   TWO" + std::string(37, ' ')},
        {"catalog form, lone LF at column 79", lead + std::string(45, 'x') + "\n", false, std::string(45, 'X') + " ",
         "LONG PART " + std::string(45, 'X') + " "},
        {"ZIP form, LF CR LF", lead + "one\n\r\ntwo", true, "ONE   TWO", "LONG PART ONE   TWO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::TempFolder caseFolder;
        platform::testing::TestHost caseHost{caseFolder.path()};
        RunContext caseRun{.host = caseHost.host, .moduleName = "RAKEN10 "};
        files::openForOutput(caseRun, loginScriptFile, "GAMES.LOG");
        int loggedCount = 0;
        if (c.zipForm) {
            logZipMatch(caseRun, answers, name, c.line);
        } else {
            logCatalogMatch(caseRun, answers, name, row(c.line), loggedCount);
        }
        files::closeAll(caseRun);
        EXPECT_EQ(caseFolder.read("GAMES.LOG"), "LOGIN GAMES LIB\\A.ZIP\r\nSHORT=" + c.shortText +
                                                    "\r\nLONG=" + c.longText +
                                                    "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\n" +
                                                    (c.zipForm ? "KEYWORD=CDROM\r\n" : ""));
    }
}

}  // namespace
}  // namespace raken::records
