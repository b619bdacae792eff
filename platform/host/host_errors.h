#pragma once
// The host's errno values as DOS refusals: the general table, and the two host
// operations whose errno needs a meaning of its own beside it: making a new
// file, where a full disk means that no directory entry can be made, and
// starting a child, where a refused program file is "not executable". All
// three live in host_errors.cpp.

#include "platform/interfaces/dos_error.h"

namespace platform {

// The host errno of a failed file operation as the DOS refusal.
DosError dosErrorFromErrno(int hostErrno);

// The errno of a failed create (open with O_CREAT) as the DOS refusal.
DosError dosErrorFromCreateErrno(int hostErrno);

// The errno of a failed child start (posix_spawn) as the DOS refusal.
DosError dosErrorFromSpawnErrno(int hostErrno);

}  // namespace platform
