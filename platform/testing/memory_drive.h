#pragma once
// A drive held in memory, for the fuzz targets that run a program per input:
// the host disk's handles, devices and path handling run above it as they do
// for a folder drive, while nothing touches the host's file system. Its files
// and folders are kept under their DOS names, so it has no aliases and no
// host names of another letter case; within that, it answers as a folder
// drive does. Times are 0, and nothing on it can be started as a program.

#include "platform/disk/drive.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::testing {

struct MemoryEntry {
    bool isDirectory = false;
    // A file's bytes, shared with the files open on it, so that a removed
    // file stays readable through them, as on the host.
    std::shared_ptr<std::string> bytes{};
};

// The files and folders of an in-memory drive by DOS path below its root,
// parts in capitals joined by backslashes ("LINES.TXT", "WORK\GAMES.DIR");
// the root itself is no entry.
struct MemoryFiles {
    std::map<std::string, MemoryEntry, std::less<>> entries;
};

// Puts a file of these bytes at the DOS path, making the folders on the way.
void putMemoryFile(MemoryFiles& files, std::string_view dosPath, std::string bytes);
void putMemoryFolder(MemoryFiles& files, std::string_view dosPath);
// The bytes of the file at the DOS path, as the files hold them; nullptr when
// there is none.
const std::string* memoryFileBytes(const MemoryFiles& files, std::string_view dosPath);

// The drive on the files (kept by reference): any number of drives may stand
// on the same files, one after another.
std::unique_ptr<Drive> makeMemoryDrive(MemoryFiles& files);

}  // namespace platform::testing
