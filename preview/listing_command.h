#pragma once
// The listing command run as the logger runs it, through the interpreter
// COMSPEC names, with its output read from a pipe; a command that cannot run
// or that fails is a PreviewFailure that says what to set: COMSPEC and the
// path it led to, or the RAKEN_DRIVE_<letter> of a drive that is not mapped
// or names what is no drive.

#include <string>

namespace raken {
struct RunContext;
}

namespace raken::preview {

// What a listing command that ran and failed comes to: an error, or nothing
// listed (where the run ends before it reads a listing anyway).
enum class FailedListing { isAnError, listsNothing };

// The listing as the interpreter wrote it; driveLetter is the drive the
// command lists (its first character, as DIR takes it). An interpreter that
// cannot start is an error either way, as it ends the run before its listing.
std::string runListingCommand(RunContext& run, const std::string& listingCommand, char driveLetter,
                              FailedListing failed = FailedListing::isAnError);

}  // namespace raken::preview
