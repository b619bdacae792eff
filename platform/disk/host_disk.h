#pragma once
// The host disk as the rest of platform/ sees it: the DOS disk service, and
// beside it the opening of a child program through the same drives, so that
// the process service finds a program exactly as the disk finds any file.

#include "platform/disk/drive.h"
#include "platform/disk/drive_map.h"
#include "platform/interfaces/disk.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A drive's descriptor that a child inherits, and the entry of the child's
// environment that names it.
struct ChildDrive {
    int descriptor = -1;
    std::string environmentEntry;
};

class HostDisk : public Disk {
public:
    // Opens the program at a full DOS path to start it: a regular executable
    // file of a drive; a device or a folder is notExecutable.
    virtual ProgramFile openProgram(std::string_view dosPath) = 0;

    // What to call just before an opening, a read or a write that may wait long
    // (a FIFO, a device, a file on a network or user-space file system), on
    // every drive; nothing is called when none is given.
    virtual void callBeforeWaiting(BeforeWaiting beforeWaiting) = 0;

    // What a child started now is handed: each mapped drive that stands on
    // a host descriptor, with the environment entry that names it
    // (handed_drives.h). The descriptors stay the disk's.
    virtual std::vector<ChildDrive> drivesForChild() = 0;

    // What to call when a signal cut an opening, a creation, a read or a
    // write short (one that waits: a FIFO, a device): it serves what the
    // signal noted and says whether to ask again. The same call is then made
    // again (a read for the bytes still to come, a write for those not yet
    // written), so that a stop or a resize never turns into a failed
    // operation or lost bytes; when it says no (the run is to end), or none
    // is given, the call gives what it has, or the interruption (a write: with
    // the count written before it).
    virtual void callWhenInterrupted(WhenInterrupted whenInterrupted) = 0;
};

// A drive that the maker of a host disk gives a mapped letter in place of
// the one its root would make (a test's in-memory drive), or nullptr for the
// kind the root is.
using GivenDrive = std::function<std::unique_ptr<Drive>(char letter, const std::string& hostRoot)>;

// The host disk on the drives of the map (kept by reference): each mapped
// letter a drive of the kind its root is, or the one givenDrive gives it,
// made here and again when the map gives the letter another root; the
// current drive and directories are read from the map when asked.
std::unique_ptr<HostDisk> makeHostDrives(const DriveMap& drives, GivenDrive givenDrive = nullptr);

}  // namespace platform
