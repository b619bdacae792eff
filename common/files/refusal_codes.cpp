// The one place where the disk's refusals become error numbers. Sharing and
// lock violations are looked at first, then the critical device errors, then
// what the particular call makes of the rest.

#include "common/files/refusal_codes.h"

namespace raken::files {

using platform::DosError;

std::optional<ErrorCode> deviceErrorCode(DosError error) {
    switch (error) {
    case DosError::sharingViolation:
    case DosError::lockViolation:
    case DosError::writeProtected: return ErrorCode::permissionDenied;
    case DosError::unknownUnit: return ErrorCode::deviceUnavailable;
    case DosError::driveNotReady: return ErrorCode::diskNotReady;
    case DosError::unknownMedium: return ErrorCode::diskMediaError;
    case DosError::writeFault: return ErrorCode::deviceFault;
    case DosError::deviceFailure:
    case DosError::interrupted: return ErrorCode::deviceIoError;
    default: return std::nullopt;
    }
}

namespace {

// The refusal of an opening; the two directions differ only in what stands
// for every refusal without a number of its own.
ErrorCode openingErrorCode(DosError error, ErrorCode otherwise) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound: return ErrorCode::pathNotFound;
    case DosError::accessDenied: return ErrorCode::pathFileAccessError;
    case DosError::invalidDrive: return ErrorCode::deviceUnavailable;
    default: return otherwise;
    }
}

}  // namespace

ErrorCode openForReadingErrorCode(DosError error) { return openingErrorCode(error, ErrorCode::fileNotFound); }

ErrorCode openForWritingErrorCode(DosError error) { return openingErrorCode(error, ErrorCode::tooManyFiles); }

ErrorCode createErrorCode(DosError error, platform::DosVersion version) {
    if (auto code = deviceErrorCode(error)) return *code;
    switch (error) {
    case DosError::pathNotFound: return ErrorCode::pathNotFound;
    case DosError::cannotMakeEntry: return ErrorCode::tooManyFiles;
    case DosError::accessDenied: return version.major < 3 ? ErrorCode::tooManyFiles : ErrorCode::pathFileAccessError;
    case DosError::invalidDrive: return ErrorCode::deviceUnavailable;
    default: return ErrorCode::tooManyFiles;
    }
}

ErrorCode transferErrorCode(DosError error) {
    if (auto code = deviceErrorCode(error)) return *code;
    if (error == DosError::diskFull) return ErrorCode::diskFull;
    return ErrorCode::pathFileAccessError;
}

}  // namespace raken::files
