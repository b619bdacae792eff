#include "catalog_drafter/description_text.h"

#include <array>

namespace raken::drafter {

namespace {

constexpr char escape = 27;
constexpr char endOfFile = 26;
constexpr char bell = 7;

// The placeholders, as their letters and blanks in small letters.
constexpr std::array<std::string_view, 12> placeholders{
    "no description available",
    "no description",
    "no description given",
    "no description provided",
    "description not available",
    "no desc",
    "none",
    "na",
    "not available",
    "no description found",
    "unknown",
    "no info",
};

// Where an ANSI escape sequence that begins at start ends: a CSI (ESC [)
// runs to its final byte, an OSC (ESC ]) to BEL or ESC \, any other escape
// takes one byte more.
std::size_t escapeEnd(std::string_view line, std::size_t start) {
    std::size_t at = start + 1;
    if (at >= line.size()) return at;
    if (line[at] == '[') {
        for (++at; at < line.size(); ++at) {
            const auto byte = static_cast<unsigned char>(line[at]);
            if (byte >= 0x40 && byte <= 0x7e) return at + 1;
        }
        return at;
    }
    if (line[at] == ']') {
        for (++at; at < line.size(); ++at) {
            if (line[at] == bell) return at + 1;
            if (line[at] == escape && at + 1 < line.size() && line[at + 1] == '\\') return at + 2;
        }
        return at;
    }
    return at + 1;
}

}  // namespace

bool isLetter(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= 128 && byte <= 154) ||
           (byte >= 160 && byte <= 165) || byte == 225;
}

std::string cleanedLine(std::string_view line, bool fold) {
    std::string kept;
    kept.reserve(line.size());
    bool letter = false;
    for (std::size_t at = 0; at < line.size();) {
        auto byte = static_cast<unsigned char>(line[at]);
        if (byte == escape) {
            at = escapeEnd(line, at);
            continue;
        }
        ++at;
        if (byte == '\t') byte = ' ';
        if (byte < 32 || byte == 127) continue;
        // No blank at the start, and with fold none after another.
        if (byte == ' ' && (kept.empty() || (fold && kept.back() == ' '))) continue;
        kept += static_cast<char>(byte);
        letter = letter || isLetter(byte);
    }
    if (!letter) return {};
    while (kept.back() == ' ') kept.pop_back();
    return kept;
}

void appendPiece(std::string& description, std::string_view piece, std::size_t keep) {
    if (piece.empty() || description.size() >= keep) return;
    if (!description.empty()) description += ' ';
    description.append(piece.substr(0, keep - description.size()));
    // Cut after a word, the text ends with that word, not with the blank behind it.
    while (!description.empty() && description.back() == ' ') description.pop_back();
}

std::string cleanedText(std::string_view bytes, std::size_t keep) {
    bytes = bytes.substr(0, bytes.find(endOfFile));
    std::string text;
    std::size_t start = 0;
    while (start < bytes.size() && text.size() < keep) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        appendPiece(text, cleanedLine(bytes.substr(start, end - start), true), keep);
        start = end + 1;
    }
    return text;
}

bool isPlaceholder(std::string_view description) {
    // Longer than the longest placeholder with some decoration around it.
    if (description.size() > 64) return false;
    std::string letters;
    for (char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            letters += static_cast<char>(byte - 'A' + 'a');
        } else if (isLetter(byte)) {
            letters += c;
        } else if (c == ' ' && !letters.empty() && letters.back() != ' ') {
            letters += ' ';
        }
    }
    while (!letters.empty() && letters.back() == ' ') letters.pop_back();
    for (std::string_view placeholder : placeholders) {
        if (letters == placeholder) return true;
    }
    return false;
}

}  // namespace raken::drafter
