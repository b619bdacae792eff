#pragma once
// DOS names as typed: a name becomes a full DOS path by the DOS rules, and
// NUL and CON are devices. How a host name is seen in 8.3 form is
// dos_aliases.h; finding a full DOS path on a drive is the disk's business
// (platform/interfaces/disk.h), which also knows the current directories.

#include "platform/interfaces/disk.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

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

// The same against the disk's current drive and the current directories of
// its drives, the way every caller resolves a name.
ResolvedName resolveDosName(std::string_view name, Disk& disk, bool allowWildcards = false);

enum class Device : std::uint8_t { none, nul, con };

// Whether a path's last part names a device (NUL, CON, any extension).
Device deviceOf(std::string_view dosPath);

}  // namespace platform
