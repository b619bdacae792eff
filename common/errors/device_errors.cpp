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
    case DosError::writeProtected: return permissionDenied;
    case DosError::unknownUnit: return deviceUnavailable;
    case DosError::driveNotReady: return diskNotReady;
    case DosError::unknownMedium: return diskMediaError;
    case DosError::writeFault: return deviceFault;
    case DosError::deviceFailure: return deviceIoError;
    default: return std::nullopt;
    }
}

namespace {

// The refusal of an opening; the two directions differ only in what stands
// for every refusal without a number of its own.
int openingErrorCode(DosError error, int otherwise) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound: return pathNotFound;
    case DosError::accessDenied: return pathFileAccessError;
    case DosError::invalidDrive: return deviceUnavailable;
    default: return otherwise;
    }
}

}  // namespace

int openForReadingErrorCode(DosError error) { return openingErrorCode(error, fileNotFound); }

int openForWritingErrorCode(DosError error) { return openingErrorCode(error, tooManyFiles); }

int createErrorCode(DosError error, platform::DosVersion version) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound: return pathNotFound;
    case DosError::cannotMakeEntry: return tooManyFiles;
    case DosError::accessDenied: return version.major < 3 ? tooManyFiles : pathFileAccessError;
    case DosError::invalidDrive: return deviceUnavailable;
    default: return tooManyFiles;
    }
}

int transferErrorCode(DosError error) {
    if (auto code = deviceErrorCode(error)) return *code;
    if (error == DosError::diskFull) return diskFull;
    return pathFileAccessError;
}

}  // namespace raken::errors
