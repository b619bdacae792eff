// From the typed line to the answer: only the double quote and the comma have
// a meaning. A quoted answer keeps its blanks and may hold commas; an unquoted
// one ends at the end of the line, and a comma in it refuses the line.

#include "common/console/dialogue.h"

namespace raken::console {

namespace {

constexpr char blank = ' ';
constexpr char quote = '"';

}  // namespace

std::optional<std::string> parseAnswer(std::string_view line) {
    std::size_t start = line.find_first_not_of(blank);
    if (start == std::string_view::npos) return std::string{};

    if (line[start] == quote) {
        std::size_t closing = line.find(quote, start + 1);
        if (closing == std::string_view::npos) return std::string(line.substr(start + 1));
        if (line.find_first_not_of(blank, closing + 1) != std::string_view::npos) return std::nullopt;
        return std::string(line.substr(start + 1, closing - start - 1));
    }

    if (line.find(',', start) != std::string_view::npos) return std::nullopt;
    std::string_view answer = line.substr(start);
    return std::string(answer.substr(0, answer.find_last_not_of(blank) + 1));
}

}  // namespace raken::console
