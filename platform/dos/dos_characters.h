#pragma once
// The character rules of DOS names, shared by the name resolver, the 8.3 forms
// and the host lookup: which bytes a name may hold, upper-casing (a-z only, as
// DOS does it) and comparison without regard to letter case.

#include <string>
#include <string_view>

namespace platform::dos {

inline char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upperCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upperCase(c);
    return result;
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperCase(a[i]) != upperCase(b[i])) return false;
    }
    return true;
}

inline bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Bytes that a name as typed may never hold: controls and " + , : ; < = > [ ] |.
constexpr bool isForbiddenInName(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32) return true;
    switch (c) {
    case '"':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|': return true;
    default: return false;
    }
}

// Bytes that may stand in an 8.3 name on the disk: the above are excluded, and
// so are the blank, the point, both separators, the wildcards and DEL. Bytes
// from 128 up are characters of the PC's code page and allowed.
constexpr bool isDosNameCharacter(char c) {
    if (isForbiddenInName(c)) return false;
    switch (c) {
    case ' ':
    case '.':
    case '/':
    case '\\':
    case '*':
    case '?':
    case '\x7f': return false;
    default: return true;
    }
}

}  // namespace platform::dos
