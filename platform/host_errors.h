#pragma once
// The two host operations whose errno needs a meaning of its own beside the
// general table of dosErrorFromErrno (dos_error.h): making a new file, where a
// full disk means that no directory entry can be made, and starting a child,
// where a refused program file is "not executable". All three live in
// host_errors.cpp.

#include "platform/dos_error.h"

namespace platform {

// The errno of a failed create (open with O_CREAT) as the DOS refusal.
DosError dosErrorFromCreateErrno(int hostErrno);

// The errno of a failed child start (posix_spawn) as the DOS refusal.
DosError dosErrorFromSpawnErrno(int hostErrno);

}  // namespace platform
