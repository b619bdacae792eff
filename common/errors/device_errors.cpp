// The one place where the disk's refusals become error numbers. Sharing and
// lock violations are looked at first, then the critical device errors, then
// what the particular call makes of the rest.

#include "common/errors/device_errors.h"

#include "common/errors/run_error.h"

namespace raken::errors {

using platform::DosError;

std::optional<int> deviceErrorCode(DosError error) {
    switch (error) {
    case DosError::sharingViolation:
    case DosError::lockViolation:
    case DosError::writeProtected:
        return permissionDenied;
    case DosError::unknownUnit:
        return deviceUnavailable;
    case DosError::driveNotReady:
        return diskNotReady;
    case DosError::unknownMedium:
        return diskMediaError;
    case DosError::writeFault:
        return deviceFault;
    case DosError::deviceFailure:
        return deviceIoError;
    default:
        return std::nullopt;
    }
}

int openForReadingErrorCode(DosError error) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound:
        return pathNotFound;
    case DosError::accessDenied:
        return pathFileAccessError;
    case DosError::invalidDrive:
        return deviceUnavailable;
    default:
        return fileNotFound;
    }
}

int openForWritingErrorCode(DosError error) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound:
        return pathNotFound;
    case DosError::accessDenied:
        return pathFileAccessError;
    case DosError::invalidDrive:
        return deviceUnavailable;
    default:
        return tooManyFiles;
    }
}

int createErrorCode(DosError error, platform::DosVersion version) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound:
        return pathNotFound;
    case DosError::cannotMakeEntry:
        return tooManyFiles;
    case DosError::accessDenied:
        return version.major < 3 ? tooManyFiles : pathFileAccessError;
    case DosError::invalidDrive:
        return deviceUnavailable;
    default:
        return tooManyFiles;
    }
}

int transferErrorCode(DosError error) {
    if (auto code = deviceErrorCode(error)) return *code;
    if (error == DosError::diskFull) return diskFull;
    return pathFileAccessError;
}

}  // namespace raken::errors
