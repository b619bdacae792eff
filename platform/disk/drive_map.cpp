// The drive map of a run, from the RAKEN_DRIVE_<L> entries of the environment
// block: each letter's host root made absolute, the current drive the one
// whose root holds the start folder (the longest match, by whole path
// components; a root that is a disc image holds none), and the current
// directory the rest of the start folder in DOS form, each host folder name on
// the way seen under its 8.3 name or alias.

#include "platform/disk/drive_map.h"

#include "platform/disk/handed_drives.h"
#include "platform/disk/host_folders.h"
#include "platform/disk/host_path_parts.h"
#include "platform/dos/dos_aliases.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view drivePrefix = "RAKEN_DRIVE_";

std::string absoluteRoot(std::string_view value, std::string_view startDirectory) {
    std::filesystem::path path(value);
    if (path.is_relative()) path = std::filesystem::path(startDirectory) / path;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Each folder opened once in a start, the start folder and drive C's default
// root being one; its links resolved (by the kernel naming the opened folder,
// or realpath where /proc is missing), so that a root named through a link
// still holds a start folder given by getcwd.
struct OpenedFolders {
    std::map<std::string, std::shared_ptr<const OpenedRoot>> known;
    const std::shared_ptr<const OpenedRoot>& of(const std::string& folder) {
        auto found = known.find(folder);
        if (found == known.end()) found = known.emplace(folder, std::make_shared<OpenedRoot>(openRoot(folder))).first;
        return found->second;
    }
};

// The roots a parent handed the run, each descriptor taken over once: two
// letters mapped to one path share the parent's one root.
struct HandedRoots {
    std::map<int, std::shared_ptr<const OpenedRoot>> taken;
    std::shared_ptr<const OpenedRoot> of(const EnvironmentBlock& block, char letter, const std::string& root) {
        std::optional<HandedRoot> handed = handedRootOf(block, letter);
        if (!handed) return nullptr;
        auto known = taken.find(handed->descriptor);
        if (known != taken.end()) return known->second->hostRoot == root ? known->second : nullptr;
        std::optional<OpenedRoot> opened = takeHandedRoot(*handed, root);
        if (!opened) return nullptr;
        return taken.emplace(handed->descriptor, std::make_shared<OpenedRoot>(std::move(*opened))).first->second;
    }
};

// The real path of an opened root, the path as given where it did not open.
const std::string& realPathOf(const OpenedRoot& root) {
    return root.sealed.descriptor.valid() ? root.sealed.realPath : root.hostRoot;
}

std::vector<std::string> componentsOf(std::string_view path) {
    std::vector<std::string> components;
    forEachPathPart(path, [&components](std::string_view part) { components.emplace_back(part); });
    return components;
}

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// A host folder's name as DOS sees it in its parent folder.
std::string dosNameIn(const std::string& parent, const std::string& hostName) {
    for (const DosDirectoryEntry& entry : readDosNames(parent).entries) {
        if (entry.hostName == hostName) return dosNameOf(entry);
    }
    // The parent could not be read: the name's own form, else a first alias.
    if (std::optional<std::string> form = dosFormOf(hostName)) return *form;
    std::vector<DosDirectoryEntry> alone(1);
    alone[0].hostName = hostName;
    giveDosNames(alone);
    return dosNameOf(alone[0]);
}

}  // namespace

std::optional<DriveMap> driveMapFromEnvironment(const EnvironmentBlock& block, std::string_view startDirectory) {
    DriveMap drives;
    for (const std::string& entry : block.entries) {
        std::string_view text = entry;
        if (text.size() < drivePrefix.size() + 2 || text.substr(0, drivePrefix.size()) != drivePrefix) continue;
        char letter = text[drivePrefix.size()];
        if (letter < 'A' || letter > 'Z' || text[drivePrefix.size() + 1] != '=') continue;
        std::string_view value = text.substr(drivePrefix.size() + 2);
        std::string& root = drives.roots[static_cast<std::size_t>(letter - 'A')];
        // The first entry of a name counts, as findEntry has it.
        if (!root.empty() || value.empty()) continue;
        root = absoluteRoot(value, startDirectory);
    }

    OpenedFolders opened;
    HandedRoots handed;
    std::string start = realPathOf(*opened.of(absoluteRoot(startDirectory, "/")));
    std::vector<std::string> startComponents = componentsOf(start);
    int bestDrive = -1;
    std::size_t bestLength = 0;
    std::string bestRoot;
    for (std::size_t i = 0; i < drives.roots.size(); ++i) {
        if (drives.roots[i].empty()) continue;
        const char letter = static_cast<char>('A' + i);
        drives.opened[i] = handed.of(block, letter, drives.roots[i]);
        if (drives.opened[i] == nullptr) drives.opened[i] = opened.of(drives.roots[i]);
        std::string root = realPathOf(*drives.opened[i]);
        // A disc image holds no host folder: it is never the current drive.
        if (drives.opened[i]->kind == DriveKind::discImage) continue;
        std::vector<std::string> rootComponents = componentsOf(root);
        if (!startsWith(startComponents, rootComponents)) continue;
        if (bestDrive < 0 || rootComponents.size() > bestLength) {
            bestDrive = static_cast<int>(i);
            bestLength = rootComponents.size();
            bestRoot = root;
        }
    }
    if (bestDrive < 0) return std::nullopt;

    drives.currentDrive = static_cast<char>('A' + bestDrive);
    drives.currentDirectory.clear();
    std::string folder = bestRoot;
    for (std::size_t i = bestLength; i < startComponents.size(); ++i) {
        drives.currentDirectory += '\\';
        drives.currentDirectory += dosNameIn(folder, startComponents[i]);
        if (folder.back() != '/') folder += '/';
        folder += startComponents[i];
    }
    if (drives.currentDirectory.empty()) drives.currentDirectory.assign(1, '\\');
    return drives;
}

}  // namespace platform
