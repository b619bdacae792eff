#pragma once
// The parts of a host path between its slashes, empty ones passed over, as
// the drive map and the walk beneath a root both take them apart.

#include <string_view>

namespace platform {

// Calls take(part) for each part of the path, first to last.
template <class Take>
void forEachPathPart(std::string_view path, Take&& take) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) take(path.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace platform
