// Host folders as DOS sees them, on real temporary folders: the 8.3 forms of
// host names, the aliases of names that have none, and the order of DIR.

#include "platform/disk/host_folders.h"
#include "platform/dos/dos_aliases.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <sys/stat.h>
#include <utime.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

// Builds small host folders, reads them back through readDosDirectory or readDosNames, and
// compares the entries. The alias tests go through makeFiles and dosNamesIn, which turns a listing
// into a map by host name, so they hold whatever order the entries come in; the listing tests walk
// the entries themselves. dosFormOf is also called directly, from a table that needs no disk. An
// alias depends on the other names in its folder, so adding a file to a test can renumber the
// aliases already expected there.
struct FormCase {
    std::string hostName;
    // Empty when the host name has no 8.3 form of its own, and so can be listed only under an
    // alias.
    std::optional<std::string> form;
};

TEST(DosFormOf, GivesTheCapitalsOfAValidEightThreeName) {
    // The two high bytes of "caf\xc3\xa9" pass unchanged while the ASCII letters around them
    // become capitals. The refused rows cover the limits one by one: nine characters in the base,
    // four in the extension, a second dot, nothing before or after the dot, then blanks, reserved
    // signs and control characters.
    const FormCase cases[] = {
        {"games.dir", "GAMES.DIR"},
        {"README", "README"},
        {"a", "A"},
        {"ABCDEFGH.ZIP", "ABCDEFGH.ZIP"},
        {"x~1.zip", "X~1.ZIP"},
        {"!#$%&'()", "!#$%&'()"},
        {"{}^_`@-", "{}^_`@-"},
        {"caf\xc3\xa9.txt", "CAF\xc3\xa9.TXT"},
        {"ABCDEFGHI", std::nullopt},
        {"a.b.c", std::nullopt},
        {".x", std::nullopt},
        {"a.", std::nullopt},
        {"a.abcd", std::nullopt},
        {"my file", std::nullopt},
        {"file .txt", std::nullopt},
        {"a+b", std::nullopt},
        {"a[1]", std::nullopt},
        {"a,b", std::nullopt},
        {"a=b", std::nullopt},
        {"a;b", std::nullopt},
        {"a*b", std::nullopt},
        {"a?b", std::nullopt},
        {"a\\b", std::nullopt},
        {"a\x7f", std::nullopt},
        {"a\tb", std::nullopt},
        {"", std::nullopt},
    };
    for (const FormCase& c : cases) EXPECT_EQ(dosFormOf(c.hostName), c.form) << c.hostName;
}

// The DOS name of every entry of a folder, by host name.
std::map<std::string, std::string> dosNamesIn(const std::string& folder) {
    DosDirectory listing = readDosDirectory(folder);
    EXPECT_EQ(listing.error, DosError::none);
    std::map<std::string, std::string> names;
    // Host names are unique within a folder, so no entry overwrites another here, and two entries
    // that wrongly shared a DOS name would both stay visible to the uniqueness checks.
    for (const DosDirectoryEntry& entry : listing.entries) names[entry.hostName] = dosNameOf(entry);
    return names;
}

// Creates the files in the order given, which the test with a reversed list relies on. The content
// is just the name, since the tests that use this look at names and kinds only.
void makeFiles(const TempFolder& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) folder.write(name, name);
}

TEST(DosAliases, AreMadeFromTheValidCharactersOfBaseAndLastExtension) {
    TempFolder folder;
    makeFiles(folder, {"longfilename.zip", "archive.tar.gz", "my file.txt", "a+b[c].txt", ".bashrc", "readme.markdown",
                       "trailing.", "...", "GAMES.DIR", "chess.zip"});
    // "archive.tar.gz" splits at its last dot; the base loses its inner dot, is cut to the six
    // characters ARCHIV, and "~1" fills it to eight. A leading dot starts no extension, so
    // ".bashrc" is all base. "..." has no valid character left, so its alias is the bare number.
    std::map<std::string, std::string> expected = {
        {"longfilename.zip", "LONGFI~1.ZIP"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"my file.txt", "MYFILE~1.TXT"},
        {"a+b[c].txt", "ABC~1.TXT"},
        {".bashrc", "BASHRC~1"},
        {"readme.markdown", "README~1.MAR"},
        {"trailing.", "TRAILI~1"},
        {"...", "~1"},
        {"GAMES.DIR", "GAMES.DIR"},
        {"chess.zip", "CHESS.ZIP"},
    };
    EXPECT_EQ(dosNamesIn(folder.path()), expected);
}

TEST(DosAliases, AreNumberedInTheByteOrderOfTheHostNames) {
    TempFolder folder;
    // "longfile2.zip" sorts before "longfilename.zip" ('2' < 'n').
    makeFiles(folder, {"longfilename.zip", "longfile2.zip", "longfile-x.zip", "longfilename.txt"});
    // Numbers run separately for each pair of stem and extension: the .txt file gets ~1 although
    // LONGFI~1.ZIP is taken. Among the .zip names '-' sorts before '2', and '2' before 'n'.
    std::map<std::string, std::string> expected = {
        {"longfile-x.zip", "LONGFI~1.ZIP"},
        {"longfile2.zip", "LONGFI~2.ZIP"},
        {"longfilename.zip", "LONGFI~3.ZIP"},
        {"longfilename.txt", "LONGFI~1.TXT"},
    };
    EXPECT_EQ(dosNamesIn(folder.path()), expected);
}

TEST(DosAliases, SkipNumbersThatARealNameHolds) {
    TempFolder folder;
    // The real names come later in host order than the long ones and still win.
    makeFiles(folder, {"longfilename.zip", "longfiles.zip", "LONGFI~1.ZIP", "longfi~3.zip"});
    // "longfi~3.zip" is a valid 8.3 name once in capitals, so it holds number 3 just as
    // LONGFI~1.ZIP holds 1. "longfilename.zip" therefore gets 2, and "longfiles.zip" must pass
    // over 3 to 4.
    std::map<std::string, std::string> expected = {
        {"LONGFI~1.ZIP", "LONGFI~1.ZIP"},
        {"longfi~3.zip", "LONGFI~3.ZIP"},
        {"longfilename.zip", "LONGFI~2.ZIP"},
        {"longfiles.zip", "LONGFI~4.ZIP"},
    };
    EXPECT_EQ(dosNamesIn(folder.path()), expected);
}

TEST(DosAliases, ShortenTheBaseWhenTheNumberGrowsPastNine) {
    TempFolder folder;
    std::vector<std::string> names;
    // Padding to two digits keeps the byte order equal to the counting order; without it
    // "longname10" would sort before "longname2" and take an earlier number.
    for (int i = 0; i < 11; ++i)
        names.push_back("longname" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
    makeFiles(folder, names);
    std::map<std::string, std::string> dosNames = dosNamesIn(folder.path());
    // "LONGNA~9" fills the eight places. "~10" needs one more, so the stem gives up a letter and
    // becomes LONGN. A missing host name would show here as an empty string, because operator[]
    // adds it.
    EXPECT_EQ(dosNames["longname00.txt"], "LONGNA~1.TXT");
    EXPECT_EQ(dosNames["longname08.txt"], "LONGNA~9.TXT");
    EXPECT_EQ(dosNames["longname09.txt"], "LONGN~10.TXT");
    EXPECT_EQ(dosNames["longname10.txt"], "LONGN~11.TXT");
}

TEST(DosAliases, GiveTheSecondOfTwoNamesEqualApartFromCaseAnAlias) {
    TempFolder folder;
    makeFiles(folder, {"a.zip", "A.ZIP", "Readme", "README", "readme"});
    // Needs a host file system that tells case apart. Capitals sort before small letters, so
    // "README" comes first and keeps the plain form, then "Readme" and "readme" are numbered in
    // that order.
    std::map<std::string, std::string> expected = {
        {"A.ZIP", "A.ZIP"}, {"a.zip", "A~1.ZIP"}, {"README", "README"}, {"Readme", "README~1"}, {"readme", "README~2"},
    };
    EXPECT_EQ(dosNamesIn(folder.path()), expected);
}

TEST(DosAliases, AreTheSameOnEveryReadWhateverOrderTheFilesWereMadeIn) {
    // Three of these names share the stem ALPHAL while a real file holds ALPHAL~1.TXT, so
    // numbering that followed the order of creation would give different aliases in the two
    // folders.
    std::vector<std::string> names = {"zeta long name.txt",  "alpha long name.txt", "alpha long name2.txt",
                                      "Alpha Long Name.txt", "ALPHAL~1.TXT",        "mid long.name.txt"};
    TempFolder forwards;
    TempFolder backwards;
    makeFiles(forwards, names);
    std::reverse(names.begin(), names.end());
    makeFiles(backwards, names);
    std::map<std::string, std::string> first = dosNamesIn(forwards.path());
    // A second read of the same folder must number afresh to the same result, as a program may
    // keep a DOS name from one listing and use it after the next.
    EXPECT_EQ(dosNamesIn(forwards.path()), first);
    EXPECT_EQ(dosNamesIn(backwards.path()), first);
    std::vector<std::string> unique;
    for (const auto& [host, dos] : first) unique.push_back(dos);
    // Sorting puts equal names side by side, which is what adjacent_find needs to see a duplicate.
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::adjacent_find(unique.begin(), unique.end()), unique.end()) << "two entries share a DOS name";
}

TEST(DosAliases, StayUniqueWhenShortenedAliasesOfTwoStemsMeet) {
    // Past nine, "LONGFI~n" shortens to "LONGF~10", the form the stem "LONGF"
    // (of "long f...") takes as well.
    TempFolder folder;
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("longfile" + std::to_string(100 + i) + ".txt");
    // One to twelve blanks before the "f". Blanks are dropped from the stem, so the twelve names
    // share LONGF, yet they stay distinct on the host.
    for (int i = 0; i < 12; ++i) names.push_back("long" + std::string(static_cast<std::size_t>(i + 1), ' ') + "f.txt");
    makeFiles(folder, names);
    std::map<std::string, std::string> dosNames = dosNamesIn(folder.path());
    ASSERT_EQ(dosNames.size(), names.size());
    std::set<std::string> unique;
    for (const auto& [host, dos] : dosNames) {
        unique.insert(dos);
        // An alias has to be a valid 8.3 name itself, which also checks its length as the numbers
        // grow: LONGF~12 is exactly eight characters.
        EXPECT_TRUE(dosFormOf(dos).has_value()) << dos;
        EXPECT_EQ(dos.substr(0, 5), "LONGF") << host;
    }
    EXPECT_EQ(unique.size(), names.size());
    // The "long f" names sort first and take LONGF~1 to LONGF~12; the
    // "longfile" ones go from LONGFI~1 to LONGFI~9, then on past LONGF~12.
    EXPECT_EQ(dosNames["long            f.txt"], "LONGF~1.TXT");  // most blanks sort first
    EXPECT_EQ(dosNames["long f.txt"], "LONGF~12.TXT");
    EXPECT_EQ(dosNames["longfile108.txt"], "LONGFI~9.TXT");
    // The tenth "longfile" name: LONGFI~10 would be nine characters, so the stem shortens to
    // LONGF, where numbers 10 to 12 are already held.
    EXPECT_EQ(dosNames["longfile109.txt"], "LONGF~13.TXT");
    EXPECT_EQ(dosNames["longfile111.txt"], "LONGF~15.TXT");
}

TEST(ReadDosDirectory, ListsInTheOrderOfDirBaseThenExtensionAsBlankFilledFields) {
    TempFolder folder;
    makeFiles(folder, {"b.txt", "a.zip", "ab", "a", "a.b", "a-b", "longfilename.txt", "~x"});
    DosDirectory listing = readDosDirectory(folder.path());
    ASSERT_EQ(listing.error, DosError::none);
    std::vector<std::string> order;
    for (const DosDirectoryEntry& entry : listing.entries) order.push_back(dosNameOf(entry));
    // "A.B" before "A-B": the blank that fills the base sorts before '-'.
    std::vector<std::string> expected = {"A", "A.B", "A.ZIP", "A-B", "AB", "B.TXT", "LONGFI~1.TXT", "~X"};
    // Equal bases are ordered by extension, the empty one first. "longfilename.txt" is placed by
    // its alias rather than its host name, and '~' sorts after the letters.
    EXPECT_EQ(order, expected);
}

TEST(ReadDosDirectory, GivesKindSizeAndTimeAndLeavesOutThePointEntries) {
    TempFolder folder;
    folder.write("data.bin", std::string(1234, 'x'));
    folder.makeFolder("Sub Folder");
    struct utimbuf times {
        1000000000, 1000000000
    };
    // Set after the file is written, since writing would stamp it with the present time.
    ASSERT_EQ(utime(folder.at("data.bin").c_str(), &times), 0);
    DosDirectory listing = readDosDirectory(folder.path());
    ASSERT_EQ(listing.error, DosError::none);
    // Exactly two entries means "." and ".." are left out; the assertion also guards the indexing
    // below. DATA sorts before SUBFOL~1, which fixes the positions.
    ASSERT_EQ(listing.entries.size(), 2u);
    const DosDirectoryEntry& data = listing.entries[0];
    EXPECT_EQ(data.hostName, "data.bin");
    EXPECT_EQ(data.base, "DATA");
    EXPECT_EQ(data.extension, "BIN");
    EXPECT_FALSE(data.isDirectory);
    EXPECT_EQ(data.size, 1234u);
    EXPECT_EQ(data.modified, 1000000000);
    const DosDirectoryEntry& sub = listing.entries[1];
    EXPECT_EQ(sub.hostName, "Sub Folder");
    EXPECT_EQ(dosNameOf(sub), "SUBFOL~1");
    EXPECT_TRUE(sub.isDirectory);
}

TEST(ReadDosDirectory, SeesALinkAsWhatItPointsTo) {
    TempFolder folder;
    folder.makeFolder("real");
    // A relative target is resolved from the folder that holds the link, so "real" is found beside
    // it. "nowhere" does not exist, yet its link must still be listed, as something other than a
    // folder.
    ASSERT_EQ(symlink("real", folder.at("linked").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", folder.at("dangling").c_str()), 0);
    DosDirectory listing = readDosDirectory(folder.path());
    std::map<std::string, bool> isDirectory;
    for (const DosDirectoryEntry& entry : listing.entries) isDirectory[entry.hostName] = entry.isDirectory;
    EXPECT_EQ(isDirectory, (std::map<std::string, bool>{{"dangling", false}, {"linked", true}, {"real", true}}));
}

TEST(ReadDosNames, GivesTheSameNamesAndKindsAsTheFullRead) {
    TempFolder folder;
    makeFiles(folder, {"Long File.txt", "b.txt", "B.TXT", "readme"});
    folder.makeFolder("Sub Folder");
    folder.makeFolder("games");
    ASSERT_EQ(symlink("games", folder.at("linked games").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", folder.at("dangling").c_str()), 0);
    DosDirectory full = readDosDirectory(folder.path());
    DosDirectory light = readDosNames(folder.path());
    ASSERT_EQ(light.error, DosError::none);
    ASSERT_EQ(light.entries.size(), full.entries.size());
    // Compared position by position, so the order must agree as well as the names. Size and time
    // are not compared.
    for (std::size_t i = 0; i < full.entries.size(); ++i) {
        EXPECT_EQ(light.entries[i].hostName, full.entries[i].hostName);
        EXPECT_EQ(dosNameOf(light.entries[i]), dosNameOf(full.entries[i]));
        EXPECT_EQ(light.entries[i].isDirectory, full.entries[i].isDirectory) << full.entries[i].hostName;
    }
    EXPECT_EQ(readDosNames(folder.at("missing")).error, DosError::fileNotFound);
}

TEST(ReadDosDirectory, TellsAMissingFolderFromAFile) {
    TempFolder folder;
    folder.write("file", "x");
    EXPECT_EQ(readDosDirectory(folder.at("missing")).error, DosError::fileNotFound);
    // Something exists at this path but is not a folder, which is a different error from nothing
    // being there.
    EXPECT_EQ(readDosDirectory(folder.at("file")).error, DosError::pathNotFound);
}

}  // namespace
}  // namespace platform
