/*
 * Splits DOS text into lines and words for the soak test's expectations and checks, keeping no
 * state between calls.
 */
#include "soak/text_model.h"

namespace raken::soak {

std::vector<std::string> linesOf(std::string_view bytes, std::size_t width) {
    std::string_view data = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        std::string line;
        bool afterLineFeed = false;
        while (at < data.size()) {
            char c = data[at++];
            // A CR after LF is kept as data: "A\n\r\nB" reads as one line of five characters.
            if (c == '\r' && !afterLineFeed) {
                if (at < data.size() && data[at] == '\n') ++at;
                break;
            }
            // Skipped before afterLineFeed is set again, so a CR still counts as following the LF
            // when a byte 0 lies between them.
            if (c == '\0') continue;
            line += c;
            afterLineFeed = c == '\n';
        }
        if (width > 0) line.resize(width, ' ');
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string upperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string leadingWord(std::string_view text, std::size_t width) {
    std::string_view field = text.substr(0, width);
    return std::string(field.substr(0, field.find(' ')));
}

}  // namespace raken::soak
