// The ZIP logger's rules for listing lines and catalog lines, and the lookup
// that scans the catalog file afresh for every ZIP entry.

#include "zip_logger/zip_lookup.h"
#include "common/files/file_table.h"
#include "common/run/run_context.h"
#include "tests/support/stand_in_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace raken::zip_logger {
namespace {

// The position decides, not the presence of the letters: ZIP in the first columns with EXE as
// extension is refused. Lines ending before column 12, even empty ones, must give false.
TEST(ZipEntry, OnlyCapitalZipInColumnsTenToTwelve) {
    struct Case {
        std::string line;
        bool zip;
    } cases[] = {
        {"CHESS12  ZIP    1234 01-02-95", true},
        {"CHESS12  ZIP", true},
        {"CHESS12  zip", false},
        {"CHESS12  Zip", false},
        {"CHESS12  ZI", false},
        {"CHESS12  ", false},
        {"", false},
        {"ZIP      EXE", false},
        {"..       ZIP", true},  // the test looks at columns 10-12 only
    };
    for (const Case& c : cases) EXPECT_EQ(isZipEntry(c.line), c.zip) << '"' << c.line << '"';
}

// A full eight-letter base has no blank to stop at, an inner blank cuts the name ("A B" gives
// A.ZIP), and a blank base leaves just the extension. Letter case is kept.
TEST(ZipEntry, EntryNameEndsAtTheFirstBlankOfTheBaseField) {
    struct Case {
        std::string line;
        std::string name;
    } cases[] = {
        {"CHESS12  ZIP", "CHESS12.ZIP"}, {"ABCDEFGH ZIP", "ABCDEFGH.ZIP"}, {"A B      ZIP", "A.ZIP"},
        {"         ZIP", ".ZIP"},        {"abc      ZIP", "abc.ZIP"},
    };
    for (const Case& c : cases) EXPECT_EQ(zipEntryName(c.line), c.name);
}

// Only a space ends the word, so a tab stays in the name. Without a space the cut comes at twelve
// characters, the length of ABCDEFGH.ZIP; a leading space gives an empty name.
TEST(ZipEntry, CatalogNameIsTheFirstWordWithinTwelveCharacters) {
    struct Case {
        std::string line;
        std::string name;
    } cases[] = {
        {"CHESS12.ZIP  text", "CHESS12.ZIP"},
        {"", ""},
        {" CHESS.ZIP", ""},
        {"CHESS.ZIP", "CHESS.ZIP"},
        {"ABCDEFGH.ZIPmore text", "ABCDEFGH.ZIP"},
        {"A.ZIP\tx y", "A.ZIP\tx"},
    };
    for (const Case& c : cases) EXPECT_EQ(zipCatalogName(c.line), c.name);
}

// run and folder refer into t, so t has to be declared before them.
class Lookup : public ::testing::Test {
protected:
    tests::StandInRun t{{.inputIsConsole = true, .outputIsConsole = true, .moduleName = "RAKEN25 "}};
    RunContext& run = t.run;
    tests::TempFolder& folder = t.folder;
};

TEST_F(Lookup, FirstExactMatchWinsAndTheCatalogIsClosedAgain) {
    folder.write("raken/GAM.cat", "chess.zip  lower\r\nCHESS.ZIP  first\r\nCHESS.ZIP  second\r\n");
    ZipLookupResult result = lookupZipEntry(run, "CHESS    ZIP", "\\raken\\GAM.cat");
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.entryName, "CHESS.ZIP");
    EXPECT_EQ(result.catalogLine, "CHESS.ZIP  first");
    EXPECT_FALSE(files::tableOf(run).open[catalogFile].has_value());

    // The same entry is found a second time only if the scan starts again at the top of the
    // catalog.
    ZipLookupResult again = lookupZipEntry(run, "CHESS    ZIP", "\\raken\\GAM.cat");
    EXPECT_EQ(again.catalogLine, "CHESS.ZIP  first");
}

// The entry name is filled in even when nothing matches, and the catalog is closed on this path
// too. The blank catalog line must not count as a match.
TEST_F(Lookup, LetterCaseCountsAndMissingEntriesAreNotFound) {
    folder.write("raken/GAM.cat", "Chess.ZIP x\r\n\r\n");
    ZipLookupResult result = lookupZipEntry(run, "CHESS    ZIP", "\\raken\\GAM.cat");
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.entryName, "CHESS.ZIP");
    EXPECT_FALSE(files::tableOf(run).open[catalogFile].has_value());
}

// The catalog exists here but has no lines, so the scan meets the end of the file at once.
TEST_F(Lookup, AnEmptyCatalogFindsNothing) {
    folder.write("raken/GAM.cat", "");
    EXPECT_FALSE(lookupZipEntry(run, "CHESS    ZIP", "\\raken\\GAM.cat").found);
}

}  // namespace
}  // namespace raken::zip_logger
