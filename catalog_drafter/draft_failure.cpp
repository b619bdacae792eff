/*
 * Puts a DOS error into the few words a message can carry, one fixed phrase per error code,
 * without throwing.
 */
#include "catalog_drafter/draft_failure.h"

namespace raken::drafter {

std::string refusalText(platform::DosError error) {
    using platform::DosError;
    // The switch has no default, so a compiler that checks enum switches can point out an error
    // code added later without a phrase here.
    switch (error) {
    case DosError::none: return "no error";
    case DosError::fileNotFound: return "no such file";
    case DosError::fileExists: return "the name exists already";
    case DosError::pathNotFound: return "no such folder";
    case DosError::noFreeHandle: return "no free handle";
    case DosError::accessDenied: return "access denied";
    case DosError::sharingViolation: return "the file is in use";
    case DosError::lockViolation: return "the file is locked";
    case DosError::cannotMakeEntry: return "no entry can be made in the folder";
    case DosError::diskFull: return "the disk is full";
    case DosError::invalidDrive: return "the drive is not mapped";
    case DosError::lackOfMemory: return "not enough memory";
    case DosError::notExecutable: return "not an executable file";
    case DosError::writeProtected: return "the disk is write-protected";
    case DosError::unknownUnit: return "unknown unit";
    case DosError::driveNotReady: return "the drive is not ready";
    case DosError::unknownMedium: return "an unreadable medium";
    case DosError::writeFault: return "a write fault";
    case DosError::deviceFailure: return "a read or write failed on the device";
    }
    // Reached when the value matches none of the cases above, as a number cast to the enum might;
    // the caller still gets a word to print.
    return "refused";
}

}  // namespace raken::drafter
