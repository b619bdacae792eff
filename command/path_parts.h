#pragma once
// Splitting a full DOS path ("E:\GAMES\CHESS.ZIP") into its folder and last
// part, and an 8.3 name into base and extension. Either separator counts, as
// the name resolver keeps a slash where one was typed.

#include <string>
#include <string_view>

namespace command {

struct PathParts {
    std::string folder;  // "E:\GAMES", or "E:\" for a part at the root
    std::string last;    // "CHESS.ZIP"; empty for the root itself
    std::string base;
    std::string extension;
};

// The folder and last part of a full DOS path.
PathParts splitPath(std::string_view dosPath);

// The base and extension of an 8.3 name (the other fields stay empty).
PathParts splitName(std::string_view name);

}  // namespace command
