// The one place where host errno values become DOS refusals. The table keeps
// the distinctions DOS makes (missing file, missing folder, access denied, full
// disk, write-protected, not ready, unreadable medium) instead of collapsing
// them; a caller that knows which part of a path failed decides between
// fileNotFound and pathNotFound itself.

#include "platform/host/host_errors.h"

#include <cerrno>

namespace platform {

// errno                         DosError
// ENOENT                        fileNotFound (the caller tells a missing folder)
// ENOTDIR, ENAMETOOLONG         pathNotFound
// EACCES, EPERM, EISDIR         accessDenied
// EBADF                         accessDenied (a read on a handle opened for writing)
// ETXTBSY, EBUSY                sharingViolation
// EMFILE, ENFILE                noFreeHandle
// ENOSPC, EDQUOT, EFBIG         diskFull (EFBIG: the file may grow no more)
// EROFS                         writeProtected
// EIO                           deviceFailure
// ENOMEDIUM, EMEDIUMTYPE        unknownMedium
// ENXIO, ENODEV                 driveNotReady
// ENOMEM, EAGAIN                lackOfMemory
// ENOEXEC                       notExecutable
// EEXIST                        fileExists (an exclusive create found the name taken)
// EINTR                         interrupted (a signal cut a waiting call short)
// anything else                 deviceFailure (a general failure of the disk)
DosError dosErrorFromErrno(int hostErrno) {
    switch (hostErrno) {
    case 0: return DosError::none;
    case ENOENT: return DosError::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return DosError::pathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBADF: return DosError::accessDenied;
    case ETXTBSY:
    case EBUSY: return DosError::sharingViolation;
    case EMFILE:
    case ENFILE: return DosError::noFreeHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::diskFull;
    case EROFS: return DosError::writeProtected;
    case EIO: return DosError::deviceFailure;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
    case EMEDIUMTYPE: return DosError::unknownMedium;
#endif
    case ENXIO:
    case ENODEV: return DosError::driveNotReady;
    case ENOMEM:
    case EAGAIN: return DosError::lackOfMemory;
    case ENOEXEC: return DosError::notExecutable;
    case EEXIST: return DosError::fileExists;
    case EINTR: return DosError::interrupted;
    default: return DosError::deviceFailure;
    }
}

// A create that finds no room makes no directory entry, which DOS reports as
// such rather than as a full disk (that is a write done only in part).
DosError dosErrorFromCreateErrno(int hostErrno) {
    if (hostErrno == ENOSPC || hostErrno == EDQUOT) return DosError::cannotMakeEntry;
    return dosErrorFromErrno(hostErrno);
}

// A program file the host refuses to run is "not executable"; lack of memory
// or processes stays lackOfMemory, the one refusal the programs tell apart.
DosError dosErrorFromSpawnErrno(int hostErrno) {
    if (hostErrno == EACCES || hostErrno == EPERM || hostErrno == EISDIR || hostErrno == ENOEXEC ||
        hostErrno == ETXTBSY) {
        return DosError::notExecutable;
    }
    return dosErrorFromErrno(hostErrno);
}

}  // namespace platform
