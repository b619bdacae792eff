// Resolving a name as typed into a full DOS path, and telling device names.
// The resolver works byte by byte as DOS does: drive, current directory in
// front of a relative name, forbidden bytes refused, then each part between
// separators cut to 8.3 and "." and ".." folded. A slash separates parts like a
// backslash and is kept as typed.

#include "platform/dos/dos_names.h"
#include "platform/dos/dos_characters.h"

#include <vector>

namespace platform {
namespace {

// The longest full path DOS accepts, drive and colon included.
constexpr std::size_t maximumPathLength = 129;

struct PathPart {
    char separator;    // the separator typed before the part
    std::string text;  // the part in its 8.3 form
};

ResolvedName refused(NameError error) { return {std::string(), error}; }

// One part cut to 8.3: a base of more than eight characters gets a point
// before its ninth, so that the rest counts as the extension; the extension
// keeps its first three characters. nullopt for a second point in the part.
std::optional<std::string> cutToEightThree(std::string text) {
    std::size_t point = text.find('.');
    std::size_t baseLength = point == std::string::npos ? text.size() : point;
    if (baseLength > 8) {
        text.insert(8, 1, '.');
        point = 8;
    }
    if (point == std::string::npos) return text;
    if (text.find('.', point + 1) != std::string::npos) return std::nullopt;
    std::string extension = text.substr(point + 1, 3);
    text.resize(point);
    // "NAME." is the name without extension; keeping the point would make a
    // host file that no later lookup of NAME finds.
    if (!extension.empty()) text += "." + extension;
    return text;
}

}  // namespace

ResolvedName resolveDosName(std::string_view name, char currentDrive,
                            const std::function<std::optional<std::string>(char)>& currentDirectoryOf,
                            bool allowWildcards) {
    if (name.empty()) return refused(NameError::empty);

    char drive = dos::upperCase(currentDrive);
    std::string_view rest = name;
    if (name.size() >= 2 && name[1] == ':') {
        drive = dos::upperCase(name[0]);
        rest = name.substr(2);
    }
    // Only the letters name drives; any other byte before the colon would
    // otherwise stand as the drive of a full path.
    if (drive < 'A' || drive > 'Z') return refused(NameError::noSuchDrive);

    std::string completed{drive, ':'};
    if (rest.empty() || !dos::isSeparator(rest.front())) {
        std::optional<std::string> current = currentDirectoryOf(drive);
        if (!current) return refused(NameError::noSuchDrive);
        if (current->empty() || !dos::isSeparator(current->front())) completed += '\\';
        completed += *current;
        if (!dos::isSeparator(completed.back())) completed += '\\';
    }
    bool hasWildcard = false;
    for (char c : rest) {
        if (dos::isForbiddenInName(c)) return refused(NameError::badName);
        if (c == '*' || c == '?') hasWildcard = true;
        completed += dos::upperCase(c);
    }
    if (completed.size() > maximumPathLength) return refused(NameError::badName);

    // completed is "D:" and a path from the root; fold its parts.
    const char root = completed[2];
    std::vector<PathPart> parts;
    char separator = root;
    std::string text;
    auto takePart = [&]() -> bool {
        std::string part = std::move(text);
        text.clear();
        // An empty part (two separators in a row, a closing separator) names
        // nothing and is passed over.
        if (part.empty() || part == ".") return true;
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
            return true;
        }
        if (part.front() == '.') return false;
        std::optional<std::string> cut = cutToEightThree(std::move(part));
        if (!cut) return false;
        parts.push_back({separator, std::move(*cut)});
        return true;
    };
    for (std::size_t i = 3; i < completed.size(); ++i) {
        char c = completed[i];
        if (dos::isSeparator(c)) {
            if (!takePart()) return refused(NameError::badName);
            separator = c;
        } else {
            text += c;
        }
    }
    if (!takePart()) return refused(NameError::badName);
    if (hasWildcard && !allowWildcards) return refused(NameError::badName);

    std::string path{drive, ':', root};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) path += parts[i].separator;
        path += parts[i].text;
    }
    // Cutting inserts a point into a long base, so the folded path is checked too.
    if (path.size() > maximumPathLength) return refused(NameError::badName);
    return {std::move(path), NameError::none};
}

Device deviceOf(std::string_view dosPath) {
    std::size_t start = dosPath.find_last_of("\\/:");
    std::string_view last = start == std::string_view::npos ? dosPath : dosPath.substr(start + 1);
    std::string_view base = last.substr(0, last.find('.'));
    if (dos::equalIgnoringCase(base, "NUL")) return Device::nul;
    if (dos::equalIgnoringCase(base, "CON")) return Device::con;
    return Device::none;
}

ResolvedName resolveDosName(std::string_view name, Disk& disk, bool allowWildcards) {
    return resolveDosName(
        name, disk.currentDrive(), [&disk](char drive) { return disk.currentDirectory(drive); }, allowWildcards);
}

}  // namespace platform
