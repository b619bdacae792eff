#pragma once
// DOS names on the host. A drive letter maps to a host folder; a name as typed
// becomes a full DOS path by the DOS rules, and a host name that no 8.3 form
// can hold is seen under an alias (LONGFI~1.ZIP), numbered in the sorted order
// of the host names of its folder. NUL and CON are devices. Finding a full DOS
// path on a drive is the disk's business (disk.h).

#include "platform/disk.h"
#include "platform/dos_error.h"
#include "platform/environment.h"
#include "platform/sealed_root.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DriveMap {
    std::array<std::string, 26> roots;  // host folder of A..Z; empty: not mapped
    // Each root as it was opened to make the map, for the disk to make its
    // drive from, so that a root is resolved once in a run; none in a map
    // made by hand, whose drives open their roots themselves.
    std::array<std::shared_ptr<const OpenedRoot>, 26> opened;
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

// Reads one host folder once: every entry with its 8.3 name or alias, sorted
// as DIR lists them (base, then extension, each as a blank-filled field).
DosDirectory readDosDirectory(const std::string& hostFolder);

}  // namespace platform
