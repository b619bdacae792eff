// The catalog logger's own rules: which listing lines are entries, the listing
// name, the row name, and the resume search over a loaded table.

#include "catalog_logger/catalog_table.h"
#include "catalog_logger/listing_line.h"
#include "common/files/files.h"
#include "common/run/bytes.h"
#include "common/run/run_context.h"
#include "soak/random_source.h"
#include "tests/support/stand_in_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raken::catalog_logger {
namespace {

TEST(ListingLine, EntryLinesAreAllButEmptyBlankAndPointLines) {
    struct Case {
        std::string line;
        bool entry;
    } cases[] = {
        {"", false},
        {" Volume in d", false},
        {".           ", false},
        {"..          ", false},
        {"CHESS12  ZIP", true},
        {"\t", true},
        {"X", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isEntryLine(c.line), c.entry) << '"' << c.line << '"';
}

TEST(ListingLine, ListingNameTakesTheBaseAndTheLastThreeCharacters) {
    struct Case {
        std::string cutLine;
        std::string name;
    } cases[] = {
        {"CHESS12  ZIP", "CHESS12.ZIP"},
        {"ABCDEFGH ZIP", "ABCDEFGH.ZIP"},
        {"README      ", "README.   "},  // no extension
        {"GAMES       ", "GAMES.   "},   // a subdirectory
        {"A        C  ", "A.C  "},       // a one-letter extension
        {"AB       CD ", "AB.CD "},      // a two-letter extension
        {"README", "README.DME"},        // shorter than 12: the rule all the same
        {"AB", "AB.AB"},
        {"AB CD", "AB. CD"},
        {"ABCDEFGHIJKL", "ABCDEFGH.JKL"},  // no blank in the base field
        {"x", "x.x"},
    };
    for (const Case& c : cases) {
        std::string name = buildListingName(c.cutLine);
        EXPECT_EQ(name, c.name) << '"' << c.cutLine << '"';
        EXPECT_LE(name.size(), 12u);
        EXPECT_NE(name.find('.'), std::string::npos);
    }
}

TEST(CatalogTable, RowNameIsTheFirstWordWithinThirteenCharacters) {
    auto row = [](std::string text) {
        text.resize(rowWidth, ' ');
        return text;
    };
    struct Case {
        std::string row;
        std::string name;
    } cases[] = {
        {row("CHESS12.ZIP  Chess"), "CHESS12.ZIP"},
        {row(""), ""},
        {row(" CHESS.ZIP"), ""},
        {row("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM"},  // 13 characters, never matched
        {row("ONLYNAME.ZIP"), "ONLYNAME.ZIP"},
        {row("TAB\tNAME.ZIP x"), "TAB\tNAME.ZIP"},  // a tab is no blank
    };
    for (const Case& c : cases) EXPECT_EQ(catalogRowName(c.row), c.name);
}

TEST(CatalogTable, IsMadeAtFullSizeOnce) {
    CatalogTable table = makeCatalogTable();
    EXPECT_GE(table.lines.capacity(), 801u);
    EXPECT_GE(table.names.capacity(), 801u);
    EXPECT_EQ(table.lines.size(), 1u) << "row 0 only";
    EXPECT_EQ(table.count, 0);
}

// Loads a catalog from a real file and runs the resume search over listing
// names as the listing pass does (each match resumes the next search at its
// row), giving the names matched in order.
class ResumeSearch : public ::testing::Test {
protected:
    tests::StandInRun t{{.inputIsConsole = true, .outputIsConsole = true}};
    RunContext& run = t.run;
    CatalogTable table = makeCatalogTable();
    int resumeIndex = 1;
    std::vector<int> matchedRows;

    void load(const std::string& catalog) {
        t.folder.write("GAM.CAT", catalog);
        files::openForInput(run, catalogFile, "GAM.CAT");
        loadCatalog(run, table);
        files::closeFile(run, catalogFile);
    }

    std::vector<std::string> logged(const std::vector<std::string>& listingNames) {
        std::vector<std::string> names;
        for (const std::string& name : listingNames) {
            const int row = findCatalogRow(table, resumeIndex, name);
            if (row == 0) continue;
            resumeIndex = row;
            matchedRows.push_back(row);
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(ResumeSearch, FindsNamesInCatalogOrderWithoutRegardToCase) {
    load("Title line of the catalog\r\nalpha.zip  x\r\nBETA.ZIP   y\r\n\r\ngamma.zip  z\r\n");
    EXPECT_EQ(table.count, 5);
    EXPECT_EQ(logged({"ALPHA.ZIP", "NOPE.ZIP", "BETA.ZIP", "GAMMA.ZIP"}),
              (std::vector<std::string>{"ALPHA.ZIP", "BETA.ZIP", "GAMMA.ZIP"}));
    EXPECT_EQ(matchedRows, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(resumeIndex, 5);
}

TEST_F(ResumeSearch, NeverLooksBackBeforeTheLastMatch) {
    load("A.ZIP one\r\nB.ZIP two\r\n");
    EXPECT_EQ(logged({"B.ZIP", "A.ZIP"}), std::vector<std::string>{"B.ZIP"});
    EXPECT_EQ(resumeIndex, 2);
}

TEST_F(ResumeSearch, MatchedRowIsLookedAtAgainAndTheFirstOfTwoEqualRowsWins) {
    load("A.ZIP first\r\nA.ZIP second\r\n");
    EXPECT_EQ(logged({"A.ZIP", "A.ZIP"}), (std::vector<std::string>{"A.ZIP", "A.ZIP"}));
    EXPECT_EQ(matchedRows, (std::vector<int>{1, 1})) << "the second equal row is never matched";
    EXPECT_EQ(resumeIndex, 1);
}

TEST_F(ResumeSearch, EmptyCatalogMatchesNothing) {
    load("");
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(logged({"A.ZIP"}).empty());
    EXPECT_EQ(resumeIndex, 1);
}

TEST_F(ResumeSearch, NamesWithTrailingBlanksNeverMatch) {
    load("README.  x\r\nA.C  y\r\n");
    EXPECT_TRUE(logged({"README.   ", "A.C  "}).empty());
}

TEST_F(ResumeSearch, ExactlyEightHundredLinesLoadWhole) {
    std::string catalog;
    for (int i = 1; i <= 800; ++i) catalog += "F" + std::to_string(i) + ".ZIP d\r\n";
    const CatalogRow* rowsBefore = table.lines.data();
    load(catalog);
    EXPECT_EQ(table.count, 800);
    EXPECT_EQ(table.lines.size(), 801u);
    EXPECT_EQ(table.lines.data(), rowsBefore) << "the rows were moved while loading";
    EXPECT_EQ(rowText(table.lines[800]).substr(0, 11), "F800.ZIP d ");
    EXPECT_EQ(table.names[800], "F800.ZIP");
    EXPECT_EQ(logged({"F1.ZIP", "F800.ZIP"}), (std::vector<std::string>{"F1.ZIP", "F800.ZIP"}));
}

TEST_F(ResumeSearch, MoreThanEightHundredLinesEndTheRunBeforeAnythingIsLogged) {
    std::string catalog;
    for (int i = 1; i <= 801; ++i) catalog += "F" + std::to_string(i) + ".ZIP d\r\n";
    t.folder.write("GAM.CAT", catalog);
    files::openForInput(run, catalogFile, "GAM.CAT");
    try {
        loadCatalog(run, table);
        FAIL() << "the load went on past row 800";
    } catch (const platform::testing::RunEnded& ended) {
        EXPECT_EQ(ended.status, 9);
    }
    EXPECT_EQ(table.count, 800);
    EXPECT_NE(t.screen.rowText(2).find("Subscript out of range in module RAKEN10  at address"), std::string::npos)
        << t.screen.rowText(2);
}

// The search through the name index against the plain scan it stands for: the
// first row from the resume index on whose name equals the listing name in
// capitals. Generated catalogs hold duplicate names, names of 13 characters
// (the longest a row name can be, and never a listing name's length plus
// one), names in small letters and blank rows; every resume index is tried.
int scannedRow(const CatalogTable& table, int resumeIndex, std::string_view listingName) {
    const std::string wanted = upperCased(listingName);
    for (int j = resumeIndex; j <= table.count; ++j) {
        if (table.names[static_cast<std::size_t>(j)] == wanted) return j;
    }
    return 0;
}

TEST(IndexedSearch, FindsTheRowThePlainScanFinds) {
    const std::vector<std::string> pool = {"A.ZIP",        "a.zip",        "B.ZIP",         "AB.ZIP",
                                           "ABCDEFGH.ZIP", "abcdefgh.zip", "ABCDEFGH.ZIPX", "ABCDEFGHIJKLM",
                                           "GO.C",         "README.",      "X.   ",         ""};
    soak::RandomSource random{std::mt19937_64(12345)};
    for (int round = 0; round < 40; ++round) {
        tests::StandInRun t;
        std::string catalog;
        const int lines = soak::between(random, 1, round < 20 ? 30 : 800);
        for (int i = 0; i < lines; ++i) {
            const std::string& name = soak::pick(random, pool);
            catalog += (name.empty() ? std::string() : name + " ") + "description " + std::to_string(i) + "\r\n";
        }
        t.folder.write("GAM.CAT", catalog);
        CatalogTable table = makeCatalogTable();
        files::openForInput(t.run, catalogFile, "GAM.CAT");
        loadCatalog(t.run, table);
        ASSERT_EQ(table.count, lines);
        for (const std::string& name : pool) {
            if (name.empty()) continue;
            for (int resume = 1; resume <= table.count + 1; ++resume) {
                ASSERT_EQ(findCatalogRow(table, resume, name), scannedRow(table, resume, name))
                    << "round " << round << ", " << name << " from row " << resume;
            }
        }
    }
}

}  // namespace
}  // namespace raken::catalog_logger
