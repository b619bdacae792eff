#pragma once
// The DOS disk service, the one way to the drives for both programs and for
// COMMAND.COM: handles on files named by full DOS paths ("E:\GAMES\CHESS.ZIP")
// with read, write, seek and close, and beside them the folder listing, the
// status of a name, the removal of files and the volume of a drive, which DIR,
// DEL and redirection need. DOS paths go in, DosError comes out; the host
// implementation (platform/disk/host_disk.h) turns a path into a file of the drive that
// its letter names.

#include "platform/interfaces/dos_error.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Access : std::uint8_t { read, write };

struct HandleResult {
    int handle = -1;
    DosError error = DosError::none;
};

struct TransferResult {
    std::size_t count = 0;
    DosError error = DosError::none;
};

// What a host file is beyond a file or a folder: a FIFO, whose opening
// waits for the other end; a device node or a socket in a folder.
enum class SpecialFile : std::uint8_t { none, fifo, deviceNode, socket };

// One entry of a folder as DOS sees it: its 8.3 name (its own, or an alias).
struct DosDirectoryEntry {
    std::string hostName;   // the entry's own name on its medium; DOS callers use base and extension
    std::string base;       // 1-8 characters, capitals
    std::string extension;  // 0-3 characters, capitals
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
    // Told by the folder's own record where it can, else by a stat: an
    // opening of such a file may wait.
    SpecialFile special = SpecialFile::none;
};

// A folder's entries in DIR order (base, then extension, each as a
// blank-filled field), without "." and "..".
struct DosDirectory {
    std::vector<DosDirectoryEntry> entries;
    DosError error = DosError::none;
    // The times of the folder's own "." and ".." entries, where its medium
    // records them (a disc image); elsewhere DIR takes the folder's and its
    // parent's own times.
    std::optional<std::time_t> selfModified{};
    std::optional<std::time_t> parentModified{};
};

// A folder held open (Disk::openFolder) and its listing.
struct HeldFolder {
    int folder = -1;       // set exactly when listing.error is none
    DosDirectory listing;  // as list() gives it
};

// Which host file or folder a path names: equal for two paths that reach the
// same one (a folder mapped as two drives, a link); zero on a medium without
// host files (a disc image, memory).
struct HostIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const HostIdentity&) const = default;
};

// What a full DOS path names. error is none when it exists: a file, a
// folder, or a device (NUL, CON) in a folder that exists. All of it is found
// without opening the file itself, so a FIFO never makes it wait.
struct FileStatus {
    DosError error = DosError::none;
    bool isDirectory = false;
    bool isDevice = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
    SpecialFile special = SpecialFile::none;
    // Whether this user may write it: a file's bytes, a folder's entries (a
    // device takes writes; a disc image never does).
    bool writable = false;
    // Its disk refuses every write, whoever asks: a disc image, a disk
    // mounted read-only. Never writable then.
    bool writeProtected = false;
    // With error fileNotFound: a link stands at the DOS name itself but leads
    // out of the drive or loops, so no file can be created there.
    bool linkLeadsOut = false;
    HostIdentity identity{};
};

// The volume of a drive, as DIR heads and totals its listing.
struct VolumeInfo {
    DosError error = DosError::none;
    std::optional<std::string> label{};  // none on a folder drive
    std::uint32_t serialNumber = 0;      // the same for one drive on every run
    std::uint64_t freeBytes = 0;
};

class Disk {
public:
    virtual ~Disk() = default;

    // Opens an existing file or device for the given access. The path is a full
    // DOS path: drive, colon, backslash and parts in capitals.
    virtual HandleResult open(std::string_view dosPath, Access access) = 0;

    // Opens an existing regular file for reading and never waits: a FIFO, a
    // device node or a socket standing at the name, or a device (NUL, CON),
    // is refused as notRegularFile at once, whatever stood there when its
    // status was asked; a folder as accessDenied, as open refuses it. For a
    // reader that must never wait for a writer nor read the terminal. A host
    // FIFO or device node is opened without waiting only for as long as it
    // takes to see what it is; the terminal is never made its controller.
    virtual HandleResult openRegular(std::string_view dosPath) = 0;

    // Creates a file of length zero with normal attributes (as DOS function 3Ch),
    // opened for writing. A new file gets its DOS name in capitals on the host; a
    // name that exists under another letter case is that file, cut to length zero.
    virtual HandleResult create(std::string_view dosPath) = 0;

    // Creates a new file of length zero, opened for writing, only where the
    // name is free (as DOS function 5Bh): a name that exists in any letter
    // case or under an alias, any host entry of the folder whose name is the
    // new one in any letter case (a file, a folder, a FIFO, a socket, a link,
    // dangling or leading out, which DOS does not list), is refused as
    // fileExists, and so is a device name; nothing is then created or
    // changed. The host file is made exclusively, so a name that appears at
    // the new host name after the check is refused too and no byte of an
    // existing file is ever lost. An image drive
    // refuses it as writeProtected, a missing folder as pathNotFound.
    virtual HandleResult createNew(std::string_view dosPath) = 0;

    virtual TransferResult read(int handle, std::span<std::uint8_t> into) = 0;

    // Writes at the handle's position. A write of zero bytes cuts the file at
    // that position, as DOS does.
    virtual TransferResult write(int handle, std::span<const std::uint8_t> bytes) = 0;

    virtual DosError seekToEnd(int handle) = 0;
    // Moves the handle's position to a byte offset from the start of the file
    // (DOS function 42h from the start). A position past the end is allowed:
    // a read there gives nothing. A device passes it over.
    virtual DosError seekTo(int handle, std::uint64_t position) = 0;
    virtual DosError close(int handle) = 0;

    // Device information: whether the handle is a character device (NUL, CON).
    virtual bool isCharacterDevice(int handle) = 0;
    // Switches a character device to raw (binary) mode.
    virtual void setRawMode(int handle) = 0;
    // Whether a reader of the handle may fetch ahead, more than it needs at
    // the moment: the handle reads a regular file of a folder on a local
    // disk, whose reads are answered at once from the bytes it holds, so a
    // larger read gives the same bytes in fewer calls. Never so for a FIFO, a
    // device, a file on a network or user-space file system (their reads may
    // wait for more to come) or a file of a disc image, nor for a handle open
    // for writing.
    virtual bool mayReadAhead(int handle) = 0;

    // The drive's current directory in DOS form without the drive ("\" or
    // "\WORK\SUB"); nullopt when the drive does not exist.
    virtual std::optional<std::string> currentDirectory(char driveLetter) = 0;
    // The current drive, an upper-case letter.
    virtual char currentDrive() = 0;

    // The entries of the folder at a full DOS path ("E:\GAMES", "E:\"), each
    // under its 8.3 name, with kind, size and modification time.
    virtual DosDirectory list(std::string_view dosFolder) = 0;

    // The entries of the folder as list() names them, in the same order,
    // for a caller that matches names alone (DEL): which are folders and
    // which special files is sure, sizes and times are not. A folder drive
    // gives the view its lookups keep (no look at an entry where the host
    // tells its kind), shared rather than copied; never null.
    virtual std::shared_ptr<const DosDirectory> listNames(std::string_view dosFolder) = 0;

    // Lists a folder as list() does and holds it open, for a reader that
    // then opens many of its files one after another: the folder is found
    // and checked once, here, and each file its listing names is opened
    // relative to it (openRegularIn) without finding its path again. A folder
    // handle is no file handle; closeFolder gives it back.
    virtual HeldFolder openFolder(std::string_view dosFolder) = 0;
    // Opens the file an entry of a held folder's listing names, as
    // openRegular opens it: for reading, a regular file alone, never
    // waiting; by the entry's host name beneath the drive's root, so that a
    // file renamed or removed since is fileNotFound and one put in its place
    // is what opens. An unknown folder handle is accessDenied.
    virtual HandleResult openRegularIn(int folder, const DosDirectoryEntry& entry) = 0;
    virtual DosError closeFolder(int folder) = 0;

    // Whether a full DOS path names something, and what.
    virtual FileStatus status(std::string_view dosPath) = 0;

    // Removes the files of one folder named by their DOS names (one for DEL of
    // a file, every file a pattern matched for DEL with wildcards); the folder
    // is found and read once. A folder or a device is never removed. Gives one
    // refusal per name, in order, none for each file removed.
    virtual std::vector<DosError> remove(std::string_view dosFolder, std::span<const std::string> dosNames) = 0;

    // The label, serial number and free space of a drive.
    virtual VolumeInfo volume(char driveLetter) = 0;
};

}  // namespace platform
