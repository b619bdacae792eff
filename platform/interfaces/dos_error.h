#pragma once
// The refusals of the DOS services, as the programs tell them apart. The host's
// errno values are turned into these in exactly one place
// (platform/host/host_errors.cpp); everything above platform/ speaks only
// DosError.

#include <cstdint>

namespace platform {

enum class DosError : std::uint8_t {
    none,
    fileNotFound,      // the last part of a path does not exist
    pathNotFound,      // a folder on the path does not exist, or is a file
    noFreeHandle,      // the process or the system has no handle left
    accessDenied,      // a read-only file, a directory of that name, no permission
    sharingViolation,  // the file is in use in a way that excludes this access
    lockViolation,     // a region of the file is locked
    cannotMakeEntry,   // a directory entry cannot be made (full directory or disk)
    diskFull,          // a write was done only in part
    invalidDrive,      // the drive letter is not mapped
    lackOfMemory,      // a child cannot be started for lack of memory or processes
    notExecutable,     // a child program that is no executable host file
    fileExists,        // a create-new found the name taken (a file, folder, link or device)
    notRegularFile,    // an opening for files only found a FIFO, device node, socket or device (NUL, CON)
    // A signal cut a call that waits (the opening or the read of a FIFO) short
    // before it was done. The host disk asks again once the signal's note is
    // served, and gives this only when the run is to end on an ending signal;
    // whoever gets it otherwise has it as the disk's general failure.
    interrupted,
    // Critical device errors: the disk itself failed.
    writeProtected,  // the disk is mounted read-only
    unknownUnit,
    driveNotReady,  // the mapped host folder is missing or unreadable
    unknownMedium,
    writeFault,
    deviceFailure,  // data error, seek error, general failure (EIO)
};

// Whether the refusal is one that DOS reports through its critical-error
// handler; an interruption nobody asked again after counts as one, a general
// failure of the disk.
bool isCriticalDeviceError(DosError error);

}  // namespace platform
