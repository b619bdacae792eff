#include "common/run/bytes.h"

#include "platform/dos/dos_characters.h"

namespace raken {

// The one ASCII upper-casing of the project is the platform's, as DOS does it.
Bytes upperCased(std::string_view text) { return platform::dos::upperCased(text); }

std::string_view firstChars(std::string_view text, std::size_t n) { return text.substr(0, n); }

std::string_view lastChars(std::string_view text, std::size_t n) {
    return n >= text.size() ? text : text.substr(text.size() - n);
}

std::string_view charsFrom(std::string_view text, std::size_t k, std::size_t count) {
    if (k == 0) k = 1;
    if (k > text.size()) return {};
    return text.substr(k - 1, count);
}

}  // namespace raken
