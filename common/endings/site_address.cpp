// The address a report names: four hex digits for the source file (a 16-bit
// FNV-1a hash of its base name, so build folders and checkouts don't change
// it) and four for the line, the same for the same call in every run.

#include "common/endings/report_texts.h"

#include <cstdint>
#include <cstdio>

namespace raken::endings {

namespace {

std::string_view baseName(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::uint16_t codeAreaOf(std::string_view fileName) {
    std::uint32_t hash = 2166136261u;
    for (char c : fileName) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

std::string siteAddress(CallSite site) {
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X",
                  static_cast<unsigned>(codeAreaOf(baseName(site.file ? site.file : ""))), site.line & 0xFFFFu);
    return text;
}

}  // namespace raken::endings
