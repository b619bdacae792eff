/*
 * Both splits cut plain text at a separator or point, without looking at the disk.
 */
#include "command/path_parts.h"

namespace command {

PathParts splitPath(std::string_view dosPath) {
    PathParts parts;
    std::size_t separator = dosPath.find_last_of("\\/");
    if (separator == std::string_view::npos || dosPath.size() < 3) {
        parts.folder = std::string(dosPath);
        return parts;
    }
    // E:\A.ZIP has its separator at 2 and keeps three characters, E:\, since E: alone would lose
    // the root; E:\GAMES\A.ZIP is cut at 8, giving E:\GAMES.
    parts.folder = std::string(dosPath.substr(0, separator <= 2 ? 3 : separator));
    parts.last = std::string(dosPath.substr(separator + 1));
    return parts;
}

PathParts splitName(std::string_view name) {
    PathParts parts;
    std::size_t point = name.find('.');
    parts.base = std::string(name.substr(0, point));
    if (point != std::string_view::npos) parts.extension = std::string(name.substr(point + 1));
    return parts;
}

}  // namespace command
