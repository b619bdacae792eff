// Every refusal the disk can give, through every kind of call: the critical
// device errors and the sharing violations map alike whatever the call.

#include "common/files/refusal_codes.h"

#include <gtest/gtest.h>

namespace raken::files {
namespace {

using platform::DosError;

struct Mapping {
    DosError error;
    int reading;       // opening for reading
    int writing;       // opening for writing
    int creating;      // creating, version 3 and later
    int creatingOld;   // creating, before version 3
    int transferring;  // a refused read or write
};

const Mapping mappings[] = {
    {DosError::fileNotFound, 53, 67, 67, 67, 75},     {DosError::pathNotFound, 76, 76, 76, 76, 75},
    {DosError::noFreeHandle, 53, 67, 67, 67, 75},     {DosError::accessDenied, 75, 75, 75, 67, 75},
    {DosError::sharingViolation, 70, 70, 70, 70, 70}, {DosError::lockViolation, 70, 70, 70, 70, 70},
    {DosError::cannotMakeEntry, 53, 67, 67, 67, 75},  {DosError::diskFull, 53, 67, 67, 67, 61},
    {DosError::invalidDrive, 68, 68, 68, 68, 75},     {DosError::writeProtected, 70, 70, 70, 70, 70},
    {DosError::unknownUnit, 68, 68, 68, 68, 68},      {DosError::driveNotReady, 71, 71, 71, 71, 71},
    {DosError::unknownMedium, 72, 72, 72, 72, 72},    {DosError::writeFault, 25, 25, 25, 25, 25},
    {DosError::deviceFailure, 57, 57, 57, 57, 57},
};

TEST(DeviceErrors, everyRefusalThroughEveryCall) {
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(static_cast<int>(m.error));
        EXPECT_EQ(static_cast<int>(openForReadingErrorCode(m.error)), m.reading);
        EXPECT_EQ(static_cast<int>(openForWritingErrorCode(m.error)), m.writing);
        EXPECT_EQ(static_cast<int>(createErrorCode(m.error, {3, 0})), m.creating);
        EXPECT_EQ(static_cast<int>(createErrorCode(m.error, {2, 10})), m.creatingOld);
        EXPECT_EQ(static_cast<int>(transferErrorCode(m.error)), m.transferring);
    }
}

TEST(DeviceErrors, onlyTheDiskItselfAndSharingAreDeviceErrors) {
    for (const Mapping& m : mappings) {
        bool device = platform::isCriticalDeviceError(m.error) || m.error == DosError::sharingViolation ||
                      m.error == DosError::lockViolation;
        EXPECT_EQ(deviceErrorCode(m.error).has_value(), device) << static_cast<int>(m.error);
    }
}

}  // namespace
}  // namespace raken::files
