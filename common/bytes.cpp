/*
 * Offers small byte-string helpers that shorten an overlong request instead of failing; the slices
 * are views into the caller's text, which must outlive them.
 */
#include "common/bytes.h"

namespace raken {

Bytes upperCased(std::string_view text) {
    Bytes result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string_view firstChars(std::string_view text, std::size_t n) { return text.substr(0, n); }

std::string_view lastChars(std::string_view text, std::size_t n) {
    return n >= text.size() ? text : text.substr(text.size() - n);
}

// Positions count from 1, and 0 is taken as 1: "HELLO", 2, 3 gives "ELL".
std::string_view charsFrom(std::string_view text, std::size_t k, std::size_t count) {
    if (k == 0) k = 1;
    if (k > text.size()) return {};
    return text.substr(k - 1, count);
}

}  // namespace raken
