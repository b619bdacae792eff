#pragma once
// How the programs must read a DOS text file, written down independently of
// the programs for the soak test's expectations: a carriage return ends a line
// unless it follows a line feed, CR LF is one line end, byte 0 is dropped,
// byte 26 ends the data.

#include <string>
#include <string_view>
#include <vector>

namespace raken::soak {

// Every line of the bytes; width 0 as read, otherwise cut or filled to width.
std::vector<std::string> linesOf(std::string_view bytes, std::size_t width = 0);

// a-z to A-Z.
std::string upperCased(std::string_view text);

// The word that begins the text within its first width characters.
std::string leadingWord(std::string_view text, std::size_t width);

}  // namespace raken::soak
