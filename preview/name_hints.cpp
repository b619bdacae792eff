#include "preview/name_hints.h"

#include "common/run/bytes.h"

namespace raken::preview {

namespace {

bool isDash(char c) { return c == '-' || c == '_'; }

}  // namespace

bool differsOnlyInDashes(std::string_view listed, std::string_view cataloged, bool ignoreCase) {
    if (listed.size() != cataloged.size()) return false;
    const std::string a = ignoreCase ? upperCased(listed) : std::string(listed);
    const std::string b = ignoreCase ? upperCased(cataloged) : std::string(cataloged);
    bool dashDiffers = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (!isDash(a[i]) || !isDash(b[i])) return false;
        dashDiffers = true;
    }
    return dashDiffers;
}

bool differsOnlyInCase(std::string_view listed, std::string_view cataloged) {
    return listed != cataloged && upperCased(listed) == upperCased(cataloged);
}

bool namesAFile(std::string_view name) { return name.find('.') != std::string_view::npos; }

bool isFolderLine(std::string_view listingLine) { return listingLine.find("<DIR>") != std::string_view::npos; }

}  // namespace raken::preview
