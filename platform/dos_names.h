#pragma once
// DOS names on the host. A drive letter maps to a host folder; a full DOS path is
// found below it one part at a time without regard to letter case, and a host
// name that no 8.3 form can hold is seen under an alias (LONGFI~1.ZIP), numbered
// in the sorted order of the host names of its folder. NUL and CON are devices.

#include "platform/dos_error.h"
#include "platform/environment.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DriveMap {
    std::array<std::string, 26> roots;  // host folder of A..Z; empty: not mapped
    char currentDrive = 'C';
    std::string currentDirectory = "\\";  // of the current drive, DOS form
};

// The drive map of a run: RAKEN_DRIVE_<L> entries of the block (RAKEN_DRIVE_C
// and RAKEN_DRIVE_Z already set by buildEnvironmentBlock), the current drive
// the one whose root holds startDirectory (longest match). nullopt when no
// mapped drive holds it.
std::optional<DriveMap> driveMapFromEnvironment(const EnvironmentBlock& block, std::string_view startDirectory);

enum class NameError : std::uint8_t {
    none,
    empty,        // an empty name
    badName,      // a forbidden character, a bad part, too long, wildcards
    noSuchDrive,  // the drive letter is not mapped
};

struct ResolvedName {
    std::string path;  // "C:\WORK\GAMES.DIR"
    NameError error = NameError::none;
};

// Turns a name as typed into a full DOS path (drive, colon, path from the root,
// upper case) by the DOS rules: the current directory put in front of a
// relative name, forbidden characters refused, each part cut to 8.3, "." and
// ".." folded, at most 129 characters. Wildcards are refused unless allowed.
// currentDirectoryOf gives a drive's current directory, nullopt for no drive.
ResolvedName resolveDosName(std::string_view name, char currentDrive,
                            const std::function<std::optional<std::string>(char)>& currentDirectoryOf,
                            bool allowWildcards = false);

enum class Device : std::uint8_t { none, nul, con };

// Whether a path's last part names a device (NUL, CON, any extension).
Device deviceOf(std::string_view dosPath);

// A host name's own 8.3 form (capitals), or nullopt when it has none and
// needs an alias.
std::optional<std::string> dosFormOf(std::string_view hostName);

struct DosDirectoryEntry {
    std::string hostName;   // the name on the host
    std::string base;       // 1-8 characters, capitals
    std::string extension;  // 0-3 characters, capitals
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

struct DosDirectory {
    std::vector<DosDirectoryEntry> entries;  // without "." and ".."
    DosError error = DosError::none;
};

// Reads one host folder once: every entry with its 8.3 name or alias, sorted
// as DIR lists them (base, then extension, each as a blank-filled field).
DosDirectory readDosDirectory(const std::string& hostFolder);

struct HostPath {
    std::string path;  // host path; for a missing last part, folder + DOS name
    DosError error = DosError::none;
    Device device = Device::none;
    bool exists = false;  // the last part exists on the host
};

// Finds a full DOS path on the host. Each folder on the way is read at most
// once. A missing folder is pathNotFound; a missing last part gives
// fileNotFound with path set to where a new file of that DOS name would go;
// an unmapped drive invalidDrive; a mapped folder that is missing driveNotReady.
HostPath findOnHost(const DriveMap& drives, std::string_view dosPath);

}  // namespace platform
