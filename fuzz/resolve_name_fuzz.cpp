// Resolving a typed name into a full DOS path, on any bytes, with a fixed
// current drive and directory: what the resolver accepts is a clean full path
// (drive letter, colon, root, capitals, 8.3 parts, no "." or "..", no byte a
// name may not hold, at most 129 characters), and finding it on the host never
// leads outside the drive's root folder.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "platform/disk/drive_map.h"
#include "platform/disk/host_folders.h"
#include "platform/dos/dos_characters.h"
#include "platform/dos/dos_names.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace raken::fuzz {
namespace {

constexpr std::size_t longestPath = 129;

std::optional<std::string> currentDirectoryOf(char drive) {
    switch (drive) {
    case 'C': return std::string("\\WORK\\GAMES");
    case 'D': return std::string("\\");
    case 'E': return std::string("\\DISC");
    default: return std::nullopt;
    }
}

// Every drive is the same host folder, filled once with folders and names that
// test the lookup: aliases, names that look like "..", a name that is an alias
// of another, a folder name with a blank.
struct DriveFolder {
    std::string root;      // as mapped
    std::string realRoot;  // after realpath
    platform::DriveMap drives;

    DriveFolder() {
        const tests::TempFolder& folder = scratchFolder();
        for (const char* name : {"WORK/GAMES/CHESS.ZIP", "WORK/games.dir", "WORK/LongFileName.zip", "WORK/LONGFI~1.ZIP",
                                 "DISC/sub dir/a.b", "DISC/...", "DISC/x..y", "DISC/.hidden", "DISC/~",
                                 "DISC/Deep/Deeper/Deepest/FILE.TXT", "TOP.TXT"}) {
            folder.write(std::string("drive/") + name, "x");
        }
        root = folder.at("drive");
        char resolved[PATH_MAX];
        require(realpath(root.c_str(), resolved) != nullptr, "the drive folder exists");
        realRoot = resolved;
        for (std::string& letterRoot : drives.roots) letterRoot = root;
        drives.currentDrive = 'C';
        drives.currentDirectory = "\\WORK\\GAMES";
    }
};

const DriveFolder& driveFolder() {
    static const DriveFolder folder;
    return folder;
}

std::vector<std::string> partsOf(std::string_view path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (platform::dos::isSeparator(c)) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

void checkPart(const std::string& part) {
    require(!part.empty(), "no empty part");
    require(part != "." && part != "..", "no . or .. part");
    require(part.front() != '.', "no part begins with a point");
    std::size_t point = part.find('.');
    require(point == std::string::npos || part.find('.', point + 1) == std::string::npos, "at most one point a part");
    std::size_t base = point == std::string::npos ? part.size() : point;
    require(base >= 1 && base <= 8, "a base of 1 to 8 characters");
    if (point != std::string::npos) {
        std::size_t extension = part.size() - point - 1;
        require(extension >= 1 && extension <= 3, "an extension of 1 to 3 characters");
    }
}

void checkResolvedPath(const std::string& path) {
    require(path.size() >= 3 && path.size() <= longestPath, "a full path of 3 to 129 characters");
    require(path[0] >= 'A' && path[0] <= 'Z', "a drive letter");
    require(path[1] == ':', "a colon after the drive");
    require(platform::dos::isSeparator(path[2]), "the path starts at the root");
    for (std::size_t i = 2; i < path.size(); ++i) {
        char c = path[i];
        require(!(c >= 'a' && c <= 'z'), "capitals only");
        require(!platform::dos::isForbiddenInName(c), "no byte that a name may not hold");
        require(c != '*' && c != '?', "no wildcard");
    }
    if (path.size() == 3) return;
    for (const std::string& part : partsOf(std::string_view(path).substr(3))) checkPart(part);
}

bool isWithin(const std::string& realPath, const std::string& realRoot) {
    return realPath == realRoot || realPath.starts_with(realRoot + "/");
}

void checkHostLookup(const std::string& dosPath) {
    const DriveFolder& folder = driveFolder();
    std::vector<std::string> parts =
        dosPath.size() > 3 ? partsOf(std::string_view(dosPath).substr(3)) : std::vector<std::string>{};
    // A device stands in its folder; the folder is what the drive looks up.
    if (!parts.empty() && platform::deviceOf(parts.back()) != platform::Device::none) parts.pop_back();
    const std::vector<std::string_view> lookedUp(parts.begin(), parts.end());
    platform::HostPath found = platform::findOnHost(lookedUp, [&folder](const std::string& relative) {
        return std::make_shared<const platform::DosDirectory>(platform::readDosNames(folder.root + "/" + relative));
    });
    if (!found.exists && found.path.empty()) {
        require(found.error != platform::DosError::none, "a lookup without a path is a refusal");
        return;
    }
    std::string existing = folder.root + "/" + found.path;
    if (!found.exists) {
        require(found.error == platform::DosError::fileNotFound, "a missing last part is fileNotFound");
        std::string_view last = std::string_view(existing).substr(existing.rfind('/') + 1);
        require(!last.empty() && last != "." && last != "..", "a new name stays in its folder");
        existing = existing.substr(0, existing.rfind('/'));
    }
    char resolved[PATH_MAX];
    require(realpath(existing.c_str(), resolved) != nullptr, "the folder found exists");
    require(isWithin(resolved, folder.realRoot), "the host path lies within the drive's root");
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    const std::string_view name = asText(data, size);
    platform::ResolvedName plain = platform::resolveDosName(name, 'C', currentDirectoryOf, false);
    platform::ResolvedName withWildcards = platform::resolveDosName(name, 'C', currentDirectoryOf, true);
    require((plain.error == platform::NameError::none) == !plain.path.empty(), "a path exactly on success");
    if (plain.error != platform::NameError::none) return 0;
    require(withWildcards.error == platform::NameError::none && withWildcards.path == plain.path,
            "allowing wildcards changes nothing for a name without them");
    checkResolvedPath(plain.path);
    checkHostLookup(plain.path);
    return 0;
}
