// Which refusals are the disk's own failures, the ones DOS reports through its
// critical-error handler rather than as a plain refusal.

#include "platform/interfaces/dos_error.h"

namespace platform {

bool isCriticalDeviceError(DosError error) {
    switch (error) {
    case DosError::writeProtected:
    case DosError::unknownUnit:
    case DosError::driveNotReady:
    case DosError::unknownMedium:
    case DosError::writeFault:
    case DosError::deviceFailure:
    case DosError::interrupted: return true;
    default: return false;
    }
}

}  // namespace platform
