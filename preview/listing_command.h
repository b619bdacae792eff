#pragma once
// The listing command run as the logger runs it, through the interpreter
// COMSPEC names, with its output read from a pipe; a command that cannot run
// or that fails is a PreviewFailure that says what to set: COMSPEC and the
// path it led to, or the RAKEN_DRIVE_<letter> of a drive that is not mapped
// or not ready.

#include <string>

namespace raken {
struct RunContext;
}

namespace raken::preview {

// The listing as the interpreter wrote it; driveLetter is the drive the
// command lists (its first character, as DIR takes it).
std::string runListingCommand(RunContext& run, const std::string& listingCommand, char driveLetter);

}  // namespace raken::preview
