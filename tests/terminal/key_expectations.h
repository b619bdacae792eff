/*
 * Supplies both halves of a table-driven key test: rows with a key's name and the raw bytes it
 * sends, and maps from such names to the expected event. readKeyTable gets its rows from
 * readTable, which splits the file into fields, and passes the second field through unescape. A
 * test can then decode a row's bytes, look the name up in the map for that terminal and compare
 * both events as text through describe. The maps are constant, so the order of calls does not
 * matter.
 */
#pragma once
// What each key of the measured terminal tables (fixtures/tmux_keys.tsv and
// fixtures/xterm_keys.tsv, named as tmux send-keys and xdotool name them) must
// decode to, and how to read those tables.

#include "platform/interfaces/keyboard.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tests::terminal {

// The name must match a map's spelling exactly to be found there. The bytes may include zero, so
// their length comes from the string and not from a terminator.
struct KeyRow {
    std::string name;
    std::string bytes;
};

// Takes an int so that 0x82 and '1' both pass without a cast at the call. Only the low eight bits
// survive, so codes must lie in 0 to 255.
inline platform::KeyEvent characterKey(int code) {
    return {platform::KeyEvent::Kind::character, static_cast<std::uint8_t>(code)};
}
// The kind keeps two code spaces apart: extended 0x4B is the Left key in the maps below, while
// character 0x4B is the letter K.
inline platform::KeyEvent extendedKey(int code) {
    return {platform::KeyEvent::Kind::extended, static_cast<std::uint8_t>(code)};
}

// A key as the tests compare and print it: "C 61" for a character, "E 4B" for
// an extended code, "END" and "SIGNALLED" for the other kinds.
inline std::string describe(platform::KeyEvent key) {
    static const char digits[] = "0123456789ABCDEF";
    // The braces build a two-character string, high nibble first, so small codes keep their
    // leading zero: 0x4B gives digits 4 and 11, hence "4B", and 8 gives "08".
    const std::string code{digits[key.code >> 4], digits[key.code & 15]};
    switch (key.kind) {
    case platform::KeyEvent::Kind::character: return "C " + code;
    case platform::KeyEvent::Kind::extended: return "E " + code;
    case platform::KeyEvent::Kind::endOfInput: return "END";
    case platform::KeyEvent::Kind::signalled: return "SIGNALLED";
    }
    return "?";
}

inline std::vector<std::string> describe(const std::vector<platform::KeyEvent>& keys) {
    std::vector<std::string> texts;
    for (const auto& key : keys) texts.push_back(describe(key));
    return texts;
}

inline std::string fixturePath(const std::string& name) { return std::string(RAKEN_TERMINAL_FIXTURES) + "/" + name; }

// The rows of a tab-separated fixture, split into fields; the first line is a
// heading when hasHeading.
inline std::vector<std::vector<std::string>> readTable(const std::string& name, bool hasHeading) {
    std::ifstream file(fixturePath(name), std::ios::binary);
    // Throws because an empty result would let a test that loops over the rows pass without
    // checking anything.
    if (!file) throw std::runtime_error("cannot read fixture " + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    if (hasHeading) std::getline(file, line);
    while (std::getline(file, line)) {
        // A blank line would otherwise become a row with no fields, and fields.at(0) in
        // readKeyTable would throw.
        if (line.empty()) continue;
        std::vector<std::string> fields;
        // Empty fields in the middle are kept, but a final tab adds none: a line of "a", two tabs
        // and "b" gives three fields, while "a" and one tab gives just one.
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The bytes column spells ESC as \e and other bytes as \xNN.
inline std::string unescape(const std::string& spelled) {
    std::string bytes;
    for (std::size_t at = 0; at < spelled.size(); ++at) {
        // The length is tested before the next character is read, so a lone backslash at the end
        // is copied as it stands. The spelling \e[D gives the three bytes 1B 5B 44.
        if (spelled[at] == '\\' && at + 1 < spelled.size() && spelled[at + 1] == 'e') {
            bytes.push_back('\x1b');
            ++at;
        } else if (spelled[at] == '\\' && at + 3 < spelled.size() && spelled[at + 1] == 'x') {
            // Exactly two characters are read as hexadecimal, so \xc3 gives 195, the byte C3, and
            // a digit after it is ordinary text. A pair such as zz makes std::stoi throw.
            bytes.push_back(static_cast<char>(std::stoi(spelled.substr(at + 2, 2), nullptr, 16)));
            // Three here and one from the loop's own increment pass the four characters of \xNN.
            at += 3;
        } else {
            bytes.push_back(spelled[at]);
        }
    }
    return bytes;
}

inline std::vector<KeyRow> readKeyTable(const std::string& name) {
    std::vector<KeyRow> rows;
    // These tables have no heading, so the first line is already a key. A row with fewer than two
    // fields throws std::out_of_range, and further columns are ignored.
    for (const auto& fields : readTable(name, false)) rows.push_back({fields.at(0), unescape(fields.at(1))});
    return rows;
}

// tmux 3.3a.
inline const std::map<std::string, platform::KeyEvent>& tmuxExpectations() {
    // Built on the first call and shared by later ones, so callers can hold the returned
    // reference. Names that send the same key share an event, as Tab and C-i do with 9, and S-Left
    // expects the same 0x4B as Left. Enter and KPEnter differ: 13 and 10.
    static const std::map<std::string, platform::KeyEvent> table = {
        {"Left", extendedKey(0x4B)},      {"Right", extendedKey(0x4D)},   {"Home", extendedKey(0x47)},
        {"End", extendedKey(0x4F)},       {"C-Left", extendedKey(0x73)},  {"C-Right", extendedKey(0x74)},
        {"C-End", extendedKey(0x75)},     {"C-Home", extendedKey(0x77)},  {"PPage", extendedKey(0x49)},
        {"NPage", extendedKey(0x51)},     {"C-PPage", extendedKey(0x84)}, {"C-NPage", extendedKey(0x76)},
        {"Up", extendedKey(0x48)},        {"Down", extendedKey(0x50)},    {"IC", extendedKey(0x52)},
        {"DC", extendedKey(0x53)},        {"BSpace", characterKey(8)},    {"C-h", characterKey(8)},
        {"Tab", characterKey(9)},         {"C-i", characterKey(9)},       {"BTab", extendedKey(0x0F)},
        {"Enter", characterKey(13)},      {"C-m", characterKey(13)},      {"C-j", characterKey(10)},
        {"Escape", characterKey(27)},     {"C-a", characterKey(1)},       {"C-b", characterKey(2)},
        {"C-c", characterKey(3)},         {"C-e", characterKey(5)},       {"C-f", characterKey(6)},
        {"C-k", characterKey(11)},        {"C-n", characterKey(14)},      {"C-r", characterKey(18)},
        {"C-t", characterKey(20)},        {"C-u", characterKey(21)},      {"C-s", characterKey(19)},
        {"C-q", characterKey(17)},        {"C-z", characterKey(26)},      {"C-\\", characterKey(28)},
        {"C-@", extendedKey(0x03)},       {"F1", extendedKey(0x3B)},      {"F2", extendedKey(0x3C)},
        {"F3", extendedKey(0x3D)},        {"F4", extendedKey(0x3E)},      {"F5", extendedKey(0x3F)},
        {"F6", extendedKey(0x40)},        {"F7", extendedKey(0x41)},      {"F8", extendedKey(0x42)},
        {"F9", extendedKey(0x43)},        {"F10", extendedKey(0x44)},     {"F11", extendedKey(0x85)},
        {"F12", extendedKey(0x86)},       {"S-F1", extendedKey(0x54)},    {"S-F3", extendedKey(0x56)},
        {"S-F5", extendedKey(0x58)},      {"C-F1", extendedKey(0x5E)},    {"C-F5", extendedKey(0x62)},
        {"M-F1", extendedKey(0x68)},      {"M-F5", extendedKey(0x6C)},    {"S-Left", extendedKey(0x4B)},
        {"M-Left", extendedKey(0x9B)},    {"M-a", extendedKey(0x1E)},     {"M-x", extendedKey(0x2D)},
        {"M-0", extendedKey(0x81)},       {"M-9", extendedKey(0x80)},     {"M--", extendedKey(0x82)},
        {"M-=", extendedKey(0x83)},       {"M-Enter", extendedKey(0x1C)}, {"\xc3\xa9", characterKey(0x82)},
        {"\xe2\x98\xba", extendedKey(0)}, {"KP1", characterKey('1')},     {"KP7", characterKey('7')},
        {"KPEnter", characterKey(10)},
    };
    return table;
}

// xterm 379 without the meta mode that sends ESC for Alt: Alt with a letter
// arrives as a character of the upper half in UTF-8.
inline const std::map<std::string, platform::KeyEvent>& xtermExpectations() {
    // Alt adds 0x80 to the character's code here: a is 0x61, so alt+a arrives as U+00E1, which is
    // 0xA0 in code page 437. A character without a place in that page, such as U+00F8 from alt+x,
    // is expected as extended 0. The tmux map expects extended 0x1E for M-a instead, and KP_Enter
    // gives 13 here against 10 there, so the maps cannot be merged by renaming keys.
    static const std::map<std::string, platform::KeyEvent> table = {
        {"Left", extendedKey(0x4B)},
        {"Right", extendedKey(0x4D)},
        {"Home", extendedKey(0x47)},
        {"End", extendedKey(0x4F)},
        {"ctrl+Left", extendedKey(0x73)},
        {"ctrl+Right", extendedKey(0x74)},
        {"ctrl+End", extendedKey(0x75)},
        {"ctrl+Home", extendedKey(0x77)},
        {"Prior", extendedKey(0x49)},
        {"Next", extendedKey(0x51)},
        {"ctrl+Prior", extendedKey(0x84)},
        {"ctrl+Next", extendedKey(0x76)},
        {"Up", extendedKey(0x48)},
        {"Down", extendedKey(0x50)},
        {"Insert", extendedKey(0x52)},
        {"Delete", extendedKey(0x53)},
        {"BackSpace", characterKey(8)},
        {"ctrl+h", characterKey(8)},
        {"Tab", characterKey(9)},
        {"ctrl+i", characterKey(9)},
        {"shift+Tab", extendedKey(0x0F)},
        {"Return", characterKey(13)},
        {"ctrl+m", characterKey(13)},
        {"ctrl+j", characterKey(10)},
        {"Escape", characterKey(27)},
        {"ctrl+a", characterKey(1)},
        {"ctrl+c", characterKey(3)},
        {"ctrl+s", characterKey(19)},
        {"ctrl+q", characterKey(17)},
        {"ctrl+z", characterKey(26)},
        {"ctrl+backslash", characterKey(28)},
        {"ctrl+at", extendedKey(0x03)},
        {"F1", extendedKey(0x3B)},
        {"F2", extendedKey(0x3C)},
        {"F3", extendedKey(0x3D)},
        {"F4", extendedKey(0x3E)},
        {"F5", extendedKey(0x3F)},
        {"F6", extendedKey(0x40)},
        {"F7", extendedKey(0x41)},
        {"F8", extendedKey(0x42)},
        {"F9", extendedKey(0x43)},
        {"F10", extendedKey(0x44)},
        {"F11", extendedKey(0x85)},
        {"F12", extendedKey(0x86)},
        {"shift+F1", extendedKey(0x54)},
        {"shift+F3", extendedKey(0x56)},
        {"shift+F5", extendedKey(0x58)},
        {"ctrl+F1", extendedKey(0x5E)},
        {"ctrl+F5", extendedKey(0x62)},
        {"alt+F1", extendedKey(0x68)},
        {"alt+F5", extendedKey(0x6C)},
        {"shift+Left", extendedKey(0x4B)},
        {"alt+Left", extendedKey(0x9B)},
        {"alt+a", characterKey(0xA0)},      // á
        {"alt+x", extendedKey(0)},          // ø: not in code page 437
        {"alt+0", characterKey(0xF8)},      // °
        {"alt+9", extendedKey(0)},          // ¹: not in code page 437
        {"alt+minus", extendedKey(0)},      // soft hyphen: not in code page 437
        {"alt+equal", characterKey(0xAB)},  // ½
        {"eacute", characterKey(0x82)},
        {"KP_Home", extendedKey(0x47)},
        {"KP_End", extendedKey(0x4F)},
        {"KP_Insert", extendedKey(0x52)},
        {"KP_Delete", extendedKey(0x53)},
        {"KP_Enter", characterKey(13)},
    };
    return table;
}

}  // namespace tests::terminal
