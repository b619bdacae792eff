// The ZIP logger's login record for a described ZIP entry, byte for byte,
// and the screen line shown for it.

#include "zip_logger/zip_record.h"
#include "tests/support/login_script_test.h"

namespace raken::zip_logger {
namespace {

class ZipRecord : public tests::LoginScriptTest {};

TEST_F(ZipRecord, ZipFormTakesColumns24To73AndShowsTheWholeLine) {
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

TEST_F(ZipRecord, ZipFormOfAThirtyCharacterLine) {
    logZipMatch(run, answers, "A.ZIP", "A.ZIP                  long xy");
    std::string written = script();
    EXPECT_NE(written.find("SHORT=\r\nLONG=LONG XY\r\n"), std::string::npos) << written;
}

// Reading keeps line feeds inside a catalog line, and a carriage return right
// after one; the record keeps its seven lines.
TEST_F(ZipRecord, LineEndBytesOfACatalogLineStandAsBlanks) {
    const std::string lead = "A.ZIP" + std::string(18, ' ') + "long part ";  // characters 1-33
    logZipMatch(run, answers, "A.ZIP", lead + "one\n\r\ntwo");
    EXPECT_EQ(script(),
              "LOGIN GAMES LIB\\A.ZIP\r\nSHORT=ONE   TWO\r\nLONG=LONG PART ONE   TWO"
              "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\nKEYWORD=CDROM\r\n");
}

}  // namespace
}  // namespace raken::zip_logger
