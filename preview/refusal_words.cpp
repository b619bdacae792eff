/*
 * Two lookups that turn a disk error and a device into short phrases meant to stand inside a
 * longer message, hence no capital and no full stop.
 */
#include "preview/refusal_words.h"

namespace raken::preview {

std::string describedRefusal(platform::DosError error) {
    using platform::DosError;
    switch (error) {
    case DosError::none: return "no refusal";
    case DosError::fileNotFound: return "no such file";
    case DosError::pathNotFound: return "its folder is missing";
    case DosError::fileExists: return "the name is taken";
    case DosError::notRegularFile: return "it is no regular file";
    case DosError::accessDenied: return "access is denied";
    case DosError::writeProtected: return "the disk is write-protected";
    case DosError::cannotMakeEntry: return "no room for a new entry";
    case DosError::diskFull: return "the disk is full";
    case DosError::noFreeHandle: return "no free handle";
    case DosError::invalidDrive: return "no such drive";
    case DosError::driveNotReady: return "the drive is not ready";
    case DosError::unknownMedium: return "the disk cannot be read";
    // A DosError value without a case above ends here, so the caller still gets a phrase and not
    // an empty string.
    default: return "the disk refused it";
    }
}

std::string_view deviceWords(platform::Device device) {
    // The view points at a string literal and so stays valid after the call.
    return device == platform::Device::con ? "the console device" : "the null device";
}

}  // namespace raken::preview
