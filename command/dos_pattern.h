#pragma once
// DOS 8.3 wildcard patterns. A pattern and a name are both laid out as the
// eleven characters of a directory entry: the base blank-filled to 8, the
// extension blank-filled to 3. A "*" fills the rest of its field with "?", and
// a "?" matches any character of that position, a blank included, so "*.ZIP"
// matches CHESS.ZIP and "*" (no point) matches only names without extension.

#include <string>
#include <string_view>

namespace command {

// The eleven-character form of a pattern or of a name ("CHESS   ZIP").
std::string elevenCharacterForm(std::string_view nameOrPattern);

bool hasWildcards(std::string_view nameOrPattern);

// Whether the 8.3 name (base and extension) matches the pattern.
bool matchesPattern(std::string_view pattern, std::string_view base, std::string_view extension);

// Whether the pattern matches every name ("*.*", "????????.???").
bool matchesEveryName(std::string_view pattern);

}  // namespace command
