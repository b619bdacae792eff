/*
 * Runs the DOS wildcard rules through plain function calls, with no drive or file involved. One
 * test feeds a table of patterns and names to matchesPattern. The other pins the eleven-character
 * layout and the predicates that tell wildcards and match-all patterns apart.
 */
#include "command/dos_pattern.h"

#include <gtest/gtest.h>

namespace command {
namespace {

// The base and the extension are given apart, without the point and without blank fill; an empty
// extension stands for a name that has none.
struct PatternCase {
    std::string_view pattern;
    std::string_view base;
    std::string_view extension;
    bool matches;
};

TEST(DosPattern, MatchesEightThreeNamesFieldByField) {
    const std::vector<PatternCase> cases{
        {"*.*", "CHESS12", "ZIP", true},
        {"*.*", "NOEXT", "", true},
        {"*.ZIP", "CHESS12", "ZIP", true},
        {"*.ZIP", "CHESS12", "ZI", false},
        {"*.ZIP", "README", "TXT", false},
        {"*", "NOEXT", "", true},
        {"*", "CHESS12", "ZIP", false},  // no point: the extension must be blank
        {"CH*.ZIP", "CHESS12", "ZIP", true},
        {"CH*.ZIP", "ACHESS", "ZIP", false},
        {"CH*S.ZIP", "CHXXXXXX", "ZIP", true},  // what follows * in a field is ignored
        {"?.C", "A", "C", true},
        {"?.C", "AB", "C", false},
        {"??.C", "A", "C", true},  // ? matches the blank fill
        {"ONE.?", "ONE", "C", true},
        {"ONE.?", "ONE", "CC", false},
        {"ONE.*", "ONE", "", true},
        {"ALONGF~1.ZIP", "ALONGF~1", "ZIP", true},
        {"GAMES.DIR", "GAMES", "DIR", true},
        {"GAMES.DIR", "GAMES", "DIX", false},
        {"GAMES", "GAMES", "DIR", false},
        {"GAMES", "GAMES", "", true},
        {"*.?IP", "X", "ZIP", true},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(matchesPattern(c.pattern, c.base, c.extension), c.matches)
            << c.pattern << " against " << c.base << "." << c.extension;
    }
}

TEST(DosPattern, LaysPatternsOutAsElevenCharacters) {
    // Eight places for the base, three for the extension. A star fills the rest of its own field,
    // so "A*.Z" gives A, seven question marks, then Z and two blanks.
    EXPECT_EQ(elevenCharacterForm("*.*"), "???????????");
    EXPECT_EQ(elevenCharacterForm("A*.Z"), "A???????Z  ");
    EXPECT_EQ(elevenCharacterForm("README"), "README     ");
    EXPECT_TRUE(matchesEveryName("*.*"));
    EXPECT_TRUE(matchesEveryName("????????.???"));
    // Without a point the extension field stays blank, so a lone star misses names such as
    // CHESS12.ZIP.
    EXPECT_FALSE(matchesEveryName("*"));
    EXPECT_FALSE(matchesEveryName("*.ZIP"));
    EXPECT_TRUE(hasWildcards("A?"));
    EXPECT_TRUE(hasWildcards("*"));
    EXPECT_FALSE(hasWildcards("E:\\GAMES"));
}

}  // namespace
}  // namespace command
