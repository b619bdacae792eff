#pragma once
// Names of parameterised test cases: short, readable and valid as test names
// whatever bytes the case's own text holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace raken::tests {

// The case's index and its text with every byte but a letter or digit as '_',
// at most 40 characters in all ("c07_games_dir"), so that names stay unique.
inline std::string caseName(std::string_view text, std::size_t index) {
    std::string name = "c" + std::to_string(index) + "_";
    for (char c : text) {
        if (name.size() == 40) break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

}  // namespace raken::tests
