#pragma once
// The drives a run hands a child it starts, and the child's taking of them.
// A mapped root may be a link, resolved once at the start; a child that
// resolved the path again would see another folder if the link was re-pointed
// meanwhile. So the child inherits the descriptors of the roots the run opened
// (a folder's, or the image file a disc is read from), each named in its
// environment as
//
//   RAKEN_OPENED_<L>=<descriptor>:<device>:<inode>[:<track start>]
//
// (the track start in bytes, for an image whose data track the run found),
// and takes each as its drive's root when the descriptor is open on the very
// file named; otherwise (COMMAND.COM started by hand, an entry from elsewhere)
// it opens the mapped path as any run does.

#include "platform/disk/drive.h"
#include "platform/disk/drive_kind.h"
#include "platform/interfaces/environment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view handedDrivePrefix = "RAKEN_OPENED_";

// The entry that hands the letter's drive; nullopt when its descriptor cannot
// be looked at.
std::optional<std::string> handedDriveEntry(char letter, const HandedDrive& handed);

// Whether an entry is one that hands a drive: a child is given its own, and
// never one passed on from the run's environment.
bool isHandedDriveEntry(std::string_view entry);

// What a block hands for a letter, as written.
struct HandedRoot {
    int descriptor = -1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<std::uint64_t> trackStart;
};

// The letter's entry of the block, read; nullopt for none or one that is
// malformed.
std::optional<HandedRoot> handedRootOf(const EnvironmentBlock& block, char letter);

// The root of the letter mapped at hostRoot taken over from the inherited
// descriptor (closed on exec from now on): a folder, or an image file;
// nullopt, and the descriptor left alone, when it is not open on the file
// named or is neither.
std::optional<OpenedRoot> takeHandedRoot(const HandedRoot& handed, const std::string& hostRoot);

}  // namespace platform
