/*
 * Lists a drive folder by folder from the root, depth first, and gathers one entry per path in a
 * map. The walk carries two paths side by side: the DOS names, by which the drive is asked, and
 * the ISO names, which key the map. Refusals are stored in the tree, so the walk goes on after
 * them.
 */
#include "platform/image/tests/drive_walk.h"

#include "platform/dos/dos_aliases.h"

#include <string_view>
#include <vector>

namespace platform::image {
namespace {

std::string bytesOf(Drive& drive, const std::vector<std::string>& path, std::size_t piece) {
    DosParts parts(path.begin(), path.end());
    FileOpening opened = drive.open(parts, Access::read);
    if (!opened.file) return errorText(opened.error);
    std::string bytes;
    std::vector<std::uint8_t> buffer(piece);
    for (;;) {
        TransferResult read = opened.file->read(buffer);
        // A refusal part of the way through the file replaces the bytes read before it.
        if (read.error != DosError::none) return errorText(read.error);
        if (read.count == 0) return bytes;
        bytes.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.count));
    }
}

void walkFolder(Drive& drive, std::vector<std::string>& dosPath, const std::string& isoPath, std::size_t piece,
                std::uint64_t readUpTo, WalkedTree& tree) {
    DosParts parts(dosPath.begin(), dosPath.end());
    DosDirectory listing = drive.list(parts);
    tree[isoPath].isDirectory = true;
    tree[isoPath].error = listing.error;
    for (const DosDirectoryEntry& entry : listing.entries) {
        std::string path = isoPath.empty() ? entry.hostName : isoPath + "/" + entry.hostName;
        // An alias such as LONGAD~1.ZIP where the ISO name is no DOS name; the pop below leaves
        // dosPath as the next sibling needs it.
        dosPath.push_back(dosNameOf(entry));
        // The reference outlives the entries added by the recursion, since std::map does not move
        // its nodes.
        WalkedEntry& walked = tree[path];
        walked.isDirectory = entry.isDirectory;
        walked.size = entry.size;
        walked.recorded = entry.modified;
        if (entry.isDirectory) {
            walkFolder(drive, dosPath, path, piece, readUpTo, tree);
        } else if (entry.size <= readUpTo) {
            walked.bytes = bytesOf(drive, dosPath, piece);
        }
        dosPath.pop_back();
    }
}

}  // namespace

std::string errorText(DosError error) { return "error " + std::to_string(static_cast<int>(error)); }

WalkedTree walkDrive(Drive& drive, std::size_t piece, std::uint64_t readUpTo) {
    WalkedTree tree;
    std::vector<std::string> dosPath;
    walkFolder(drive, dosPath, "", piece, readUpTo, tree);
    return tree;
}

}  // namespace platform::image
