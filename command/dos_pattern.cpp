/*
 * Patterns and names are compared as fixed eleven-character strings, position by position, so a
 * match needs no search or backtracking. One helper lays out base and extension alike, which keeps
 * both sides of the comparison aligned.
 */
#include "command/dos_pattern.h"

namespace command {

namespace {

// Lays one field out to its width: characters as given, "*" filling the rest
// with "?", blanks after the end.
void appendField(std::string& into, std::string_view field, std::size_t width) {
    std::size_t placed = 0;
    for (char c : field) {
        if (placed == width) break;
        if (c == '*') {
            into.append(width - placed, '?');
            placed = width;
            break;
        }
        into.push_back(c);
        ++placed;
    }
    // placed never passes width, so the subtraction cannot wrap; a full field gets no blanks.
    into.append(width - placed, ' ');
}

}  // namespace

std::string elevenCharacterForm(std::string_view nameOrPattern) {
    std::string form;
    form.reserve(11);
    std::size_t point = nameOrPattern.find('.');
    appendField(form, nameOrPattern.substr(0, point), 8);
    appendField(form, point == std::string_view::npos ? std::string_view{} : nameOrPattern.substr(point + 1), 3);
    return form;
}

bool hasWildcards(std::string_view nameOrPattern) {
    return nameOrPattern.find_first_of("*?") != std::string_view::npos;
}

bool matchesPattern(std::string_view pattern, std::string_view base, std::string_view extension) {
    std::string wanted = elevenCharacterForm(pattern);
    std::string name;
    name.reserve(11);
    appendField(name, base, 8);
    appendField(name, extension, 3);
    for (std::size_t i = 0; i < 11; ++i) {
        if (wanted[i] != '?' && wanted[i] != name[i]) return false;
    }
    return true;
}

bool matchesEveryName(std::string_view pattern) { return elevenCharacterForm(pattern) == "???????????"; }

}  // namespace command
