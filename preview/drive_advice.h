#pragma once
// What to set or mend where a drive stands in the preview's way: the
// RAKEN_DRIVE_<L> entry of a drive that is not mapped, or that names what is
// no drive (a folder or image that is missing or unreadable, a file that is
// no disc image), told after the failure the drive caused.

#include "preview/run_stop.h"

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::preview {

struct DriveAdvice {
    // "; drive Q: is not mapped: set RAKEN_DRIVE_Q to ...", or "; RAKEN_DRIVE_F
    // names ...: " before what the entry names; empty for a sound drive.
    std::string words;
    std::string named;  // what the entry names, in the host's own bytes
};

// The advice for the drive; empty words for a letter that is no drive
// letter or a drive that can be read (the failure has another cause).
DriveAdvice driveAdvice(RunContext& run, char driveLetter);

// The failure with the advice for the drive after it, unless it names the
// drive's entry already (the listing command's own advice).
PreviewFailure advisedOnDrive(RunContext& run, char driveLetter, PreviewFailure failure);

// The drive a DOS name names before its colon ('F' for "F:X.DIR"); 0 for none.
char driveOfName(std::string_view name);

// Runs the step; an error inside it (status 2) gains the advice for the drive.
template <class Step>
auto advisingOnDrive(RunContext& run, char driveLetter, Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const PreviewFailure& failure) {
        throw advisedOnDrive(run, driveLetter, failure);
    }
}

}  // namespace raken::preview
