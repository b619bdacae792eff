// From the typed line to the answer: blanks, double quotes and commas.

#include "common/console/dialogue.h"

#include <gtest/gtest.h>

namespace raken::console::checks {
namespace {

struct ParseCase {
    std::string line;
    std::optional<std::string> answer;  // nullopt: refused
};

// Blanks around the answer are dropped, tabs are not. A double quote counts only as the first
// non-blank byte: it then shields commas and blanks up to the closing quote or the line's end, and
// behind the closing quote only blanks may follow. In ab"c,d" the quote comes too late, so the
// comma refuses the line.
TEST(ParseAnswer, TurnsTheLineIntoTheAnswerOrRefusesIt) {
    const ParseCase cases[] = {
        {"", ""},
        {"     ", ""},
        {"\"\"", ""},
        {"  \"\"  ", ""},
        {"  abc  ", "abc"},
        {" x", "x"},
        {"GAMES", "GAMES"},
        {"games dir", "games dir"},
        {"a,b", std::nullopt},
        {",", std::nullopt},
        {"abc,", std::nullopt},
        {"\"a,b\"", "a,b"},
        {"\" padded \"", " padded "},
        {"\"abc\" x", std::nullopt},
        {"\"abc\",", std::nullopt},
        {"\"abc\"   ", "abc"},
        {"\"abc", "abc"},
        {"\"abc, def  ", "abc, def  "},
        {"  \"quoted\"", "quoted"},
        {"ab\"c", "ab\"c"},
        {"ab\"c,d\"", std::nullopt},
        {"a\tb ", "a\tb"},
        {"\tx", "\tx"},
        {"x\t", "x\t"},
        {"\"a\"\"b\"", std::nullopt},
        {std::string(255, 'z'), std::string(255, 'z')},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parseAnswer(c.line), c.answer) << "[" << c.line << "]";
}

TEST(ParseAnswer, KeepsEveryByteAsTyped) {
    std::string line;
    // Zero is left out, and so are the three bytes with a meaning to the parser; the other 252
    // must come back unchanged.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != ',' && byte != '"' && byte != ' ') line += static_cast<char>(byte);
    }
    EXPECT_EQ(parseAnswer(line), line);
}

}  // namespace
}  // namespace raken::console::checks
