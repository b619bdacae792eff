#pragma once
// Byte strings in code page 437, counted from 1 as the programs count them.
// Taking more characters than a string holds gives what it holds; none of these
// is ever an error.

#include <string>
#include <string_view>

namespace raken {

using Bytes = std::string;

// a-z to A-Z; every other byte unchanged.
Bytes upperCased(std::string_view text);

// The first n characters (the whole string when it is shorter).
std::string_view firstChars(std::string_view text, std::size_t n);

// The last n characters (the whole string when it is shorter).
std::string_view lastChars(std::string_view text, std::size_t n);

// At most count characters from position k (counted from 1) on; none when the
// string is shorter than k.
std::string_view charsFrom(std::string_view text, std::size_t k, std::size_t count = std::string_view::npos);

}  // namespace raken
