#pragma once
// What a drive letter stands on, inside the host disk: a Drive of some kind (a
// host folder, folder_drive.h; a disc image, image_drive.h; which one a root
// is, drive_kind.h) that answers every operation of the disk on the DOS parts
// of a path below its root, and an OpenFile for each file it opens. The host
// disk (host_disk.cpp) keeps the handles and the devices and hands each path
// to the drive of its letter; nothing outside platform/ sees these types.

#include "platform/host/host_descriptor.h"
#include "platform/interfaces/disk.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The parts of a full DOS path below its drive's root ("GAMES", "CHESS.ZIP"),
// none empty, none "." or "..", none a device name; empty for the root.
using DosParts = std::vector<std::string_view>;

// One open file behind a DOS handle: a host descriptor, or a stream of an
// image file. It holds what it reads and writes through on its own, so
// it may outlive the Drive that opened it (the disk makes a letter's drive
// again when the map gives the letter another root).
class OpenFile {
public:
    virtual ~OpenFile() = default;
    virtual TransferResult read(std::span<std::uint8_t> into) = 0;
    // A write of zero bytes cuts the file at its position.
    virtual TransferResult write(std::span<const std::uint8_t> bytes) = 0;
    virtual DosError seekToEnd() = 0;
    // To a byte offset from the start; past the end, a read gives nothing.
    virtual DosError seekTo(std::uint64_t position) = 0;
    virtual bool isCharacterDevice() = 0;
    // A read or a write may wait long: the file is no regular file on a local
    // disk (a FIFO, a device, a file on a network or user-space file system).
    virtual bool transfersMayWait() const { return false; }
    // A reader may fetch ahead (Disk::mayReadAhead).
    virtual bool mayReadAhead() const { return false; }
    // Closes the file; an error tells of data that may be lost.
    virtual DosError close() = 0;
};

struct FileOpening {
    std::unique_ptr<OpenFile> file;  // set exactly when error is none
    DosError error = DosError::none;
};

// A folder a drive holds open for the openings of its files
// (Disk::openFolder); like an OpenFile it holds what it opens through.
class OpenFolder {
public:
    virtual ~OpenFolder() = default;
    // Opens the file the entry of the folder's listing names, for reading,
    // a regular file alone, without waiting (Disk::openRegular).
    virtual FileOpening openRegular(const DosDirectoryEntry& entry) = 0;
};

struct FolderOpening {
    // Null where the drive holds no folder of its own: its files are then
    // opened by their full DOS paths.
    std::unique_ptr<OpenFolder> folder;
    DosDirectory listing;
};

// A child program's file, opened to be started.
struct ProgramFile {
    HostDescriptor descriptor;  // the program file, opened for reading, close-on-exec
    std::string hostName;       // its name on the host: the child's argv[0]
    DosError error = DosError::none;
};

// Called just before a host call that may wait long, so that what the
// screen gathered is seen while it waits.
using BeforeWaiting = std::function<void()>;

// What a drive hands a child program started from the run, so that the
// child's drive is the very host folder or image file the run opened, whatever
// links changed since (handed_drives.h).
struct HandedDrive {
    int descriptor = -1;  // kept open by the drive; the child inherits it
    // An image's data track, where it starts in that file; none for a folder,
    // or for an image whose track could not be found (the child looks itself).
    std::optional<std::uint64_t> trackStart;
};

// Called when a signal cut a call that waits short: serves what the signal
// noted, and is true when the call is to be made again.
using WhenInterrupted = std::function<bool()>;

class Drive {
public:
    virtual ~Drive() = default;
    // What to call before an opening that may wait long; a drive on a medium
    // that never waits (an image, memory) passes it over.
    virtual void callBeforeWaiting(BeforeWaiting /*beforeWaiting*/) {}
    // Opens an existing file for the access.
    virtual FileOpening open(const DosParts& path, Access access) = 0;
    // Opens an existing regular file for reading without waiting; anything
    // else but a folder is notRegularFile (Disk::openRegular).
    virtual FileOpening openRegular(const DosParts& path) = 0;
    // Creates the file, or cuts the existing one of that DOS name to length zero.
    virtual FileOpening create(const DosParts& path) = 0;
    // Creates the file only where no entry has its DOS name, exclusively on
    // the medium (Disk::createNew).
    virtual FileOpening createNew(const DosParts& path) = 0;
    virtual DosDirectory list(const DosParts& folder) = 0;
    // The folder's names (Disk::listNames); a drive whose listing costs no
    // look at its entries gives its listing.
    virtual std::shared_ptr<const DosDirectory> listNames(const DosParts& folder) {
        return std::make_shared<const DosDirectory>(list(folder));
    }
    // Lists the folder and holds it for its files' openings; a drive whose
    // openings by path cost little holds nothing (the listing alone).
    virtual FolderOpening openFolder(const DosParts& folder) { return {nullptr, list(folder)}; }
    virtual FileStatus status(const DosParts& path) = 0;
    virtual std::vector<DosError> remove(const DosParts& folder, std::span<const std::string> dosNames) = 0;
    virtual VolumeInfo volume() = 0;
    // Opens a regular executable file of the drive to start it as a child.
    virtual ProgramFile openProgram(const DosParts& path) = 0;
    // What to hand a child for this drive; none for a drive on nothing the
    // child could inherit (a root that is not ready, memory).
    virtual std::optional<HandedDrive> handedToChild() { return std::nullopt; }
};

}  // namespace platform
