// The catalog logger's login record for a matched listing name, byte for
// byte, and the screen line shown for it.

#include "catalog_logger/catalog_record.h"
#include "common/console/console_state.h"
#include "tests/support/login_script_test.h"

namespace raken::catalog_logger {
namespace {

class CatalogRecord : public tests::LoginScriptTest {};

TEST_F(CatalogRecord, CatalogFormTakesColumns24And34To79InCapitals) {
    std::string name = "CHESS12.ZIP";
    std::string line = row(name + std::string(23 - name.size(), ' ') + "long part " + "chess for two, 3D board!");
    logCatalogMatch(run, answers, name, line);
    std::string shortText = "CHESS FOR TWO, 3D BOARD!" + std::string(22, ' ');
    ASSERT_EQ(shortText.size(), 46u);
    EXPECT_EQ(script(), "LOGIN GAMES LIB\\CHESS12.ZIP\r\nSHORT=" + shortText + "\r\nLONG=LONG PART " + shortText +
                            "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\n");
    EXPECT_EQ(testHost.screen.rowText(1), name + "   " + shortText + std::string(20, ' '));
}

TEST_F(CatalogRecord, CatalogFormOfAShortLineIsAllBlanks) {
    logCatalogMatch(run, answers, "ABCDEFGH.ZIP", row("ABCDEFGH.ZIP"));
    std::string written = script();
    EXPECT_NE(written.find("SHORT=" + std::string(46, ' ') + "\r\n"), std::string::npos);
    EXPECT_NE(written.find("LONG=" + std::string(56, ' ') + "\r\n"), std::string::npos);
    // A 12-character name: one blank from the tab, then the blank before the text.
    EXPECT_EQ(testHost.screen.rowText(1), "ABCDEFGH.ZIP" + std::string(68, ' '));
    EXPECT_EQ(console::stateOf(run).row, 2);
}

// Reading keeps line feeds inside a catalog line, and a carriage return right
// after one; the record keeps its six lines and its texts their widths.
TEST_F(CatalogRecord, LineEndBytesOfACatalogRowStandAsBlanks) {
    const std::string name = "A.ZIP";
    const std::string lead = name + std::string(18, ' ') + "long part ";  // characters 1-33
    const struct {
        const char* name;
        std::string line;
        std::string shortText;
        std::string longText;
    } cases[] = {
        {"LF CR LF", lead + "one\n\r\ntwo", "ONE   TWO" + std::string(37, ' '),
         "LONG PART ONE   TWO" + std::string(37, ' ')},
        {"lone LF at column 79", lead + std::string(45, 'x') + "\n", std::string(45, 'X') + " ",
         "LONG PART " + std::string(45, 'X') + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::StandInRun caseRun({.inputIsConsole = true, .outputIsConsole = true});
        files::openForOutput(caseRun.run, records::loginScriptFile, "GAMES.LOG");
        logCatalogMatch(caseRun.run, answers, name, row(c.line));
        files::closeAll(caseRun.run);
        EXPECT_EQ(caseRun.folder.read("GAMES.LOG"), "LOGIN GAMES LIB\\A.ZIP\r\nSHORT=" + c.shortText +
                                                        "\r\nLONG=" + c.longText +
                                                        "\r\nSTATUS=A\r\nFROM=Sysop Sam\r\nKEYWORD=Strategy\r\n");
    }
}

}  // namespace
}  // namespace raken::catalog_logger
