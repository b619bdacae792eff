#pragma once
// A drive's root folder opened once, and every host path of the drive opened
// beneath it with the kernel's help, never by checking a path string first: a
// link whose target stays beneath the root works as its target; a link that
// leads out of the root, a loop, and a magic link of /proc are not part of the
// drive. The kernel's openat2 (RESOLVE_BENEATH, RESOLVE_NO_MAGICLINKS) does
// it where it can; where it is missing, or refuses an absolute link (which
// RESOLVE_BENEATH never follows), the path is walked one part at a time with
// openat and O_NOFOLLOW, each link read and followed by the walk itself.

#include "platform/host/host_descriptor.h"

#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform {

struct SealedRoot {
    HostDescriptor descriptor;  // the root folder, O_PATH and O_DIRECTORY
    // The root as the kernel names the opened folder: an absolute link stays
    // on the drive when its target is this folder or lies below it.
    std::string realPath;
};

// Opens the mapped root folder; errno of the failure, 0 on success.
int openSealedRoot(const std::string& hostRoot, SealedRoot& root);

// The path the kernel names an opened root by (/proc/self/fd), else the
// realpath of the mapped path; empty when neither tells.
std::string realPathOf(int descriptor, const std::string& hostRoot);

// How a path beneath the root is resolved: the kernel first (falling back to
// the walk where it cannot), or the walk alone (for tests of the fallback).
enum class BeneathWay : unsigned char { kernelFirst, walkOnly };

struct Beneath {
    HostDescriptor descriptor;
    int error = 0;  // errno; EXDEV for a path that leads out of the root, ELOOP for a loop
};

// Opens a host path relative to the root ("games/chess.zip"; "" or "." is
// the root itself) with the open flags (O_CLOEXEC and O_NOCTTY are added)
// and, with O_CREAT, the mode of a new file. Its last part may be created; a
// link there is followed beneath the root, or refused when it leads out.
Beneath openBeneath(const SealedRoot& root, std::string_view relative, int flags, mode_t mode = 0,
                    BeneathWay way = BeneathWay::kernelFirst);

// Opens one entry of a folder already opened beneath the root, given by the
// folder's descriptor and its host path relative to the root: relative to
// the descriptor by the kernel, kept beneath that folder, so that the path
// to it is not resolved again; where the kernel cannot, or the entry is a
// link that leads out of the folder (elsewhere on the drive, or off it), the
// entry's whole path is opened beneath the root as openBeneath opens it.
Beneath openBeneathFolder(const SealedRoot& root, int folder, std::string_view folderRelative, std::string_view name,
                          int flags);

// A path relative to the root joined with one more host name.
std::string beneathChild(std::string_view relative, std::string_view name);

}  // namespace platform
