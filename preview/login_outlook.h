#pragma once
// The login script as the real run will meet it, foreseen from what stands
// at its name before the run, beneath the sealed root and without opening or
// changing anything there. The run opens it for writing right after its
// listing (before its catalog), creating it where it is missing. Where that
// cannot be (it stands and this user may not write it, it is a folder, a
// link leading out of the drive, a socket, its folder may not be written, its
// disk refuses every write) the run ends at that opening, before its pass,
// with the error the opening meets; a FIFO makes it wait there for a reader;
// a device node takes its records, and no file keeps them.

#include "platform/interfaces/disk.h"
#include "platform/interfaces/environment.h"
#include "preview/listing_outlook.h"

#include <optional>
#include <string>

namespace raken::preview {

enum class LoginFate {
    written,        // the run makes or replaces it and writes its records there
    endsAtOpening,  // the opening fails: the run ends before its pass
    waitsAtOpening, // a FIFO: the opening waits for a reader, before the pass
    intoDevice,     // a device node: the records go into the device
};

struct LoginOutlook {
    LoginFate fate = LoginFate::written;
    std::string why;     // "is a folder", "stands and may not be written by this user", ...
    std::string ending;  // endsAtOpening: the error the opening ends the run with ("Path/File access error")
};

// loginPath: the login script's full DOS path; version: the system version
// the run sees, which decides what a refused creation is called; home as
// for writeObstacle (the listing file's folder, where it was asked).
LoginOutlook foreseeLoginScript(platform::Disk& disk, const std::string& loginPath, platform::DosVersion version,
                                std::optional<KnownFolder>& home);

}  // namespace raken::preview
