// The errno table: the distinctions DOS makes stay apart, and the refusals of
// creating and of starting a child get their own meaning where they differ.

#include "platform/host/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

// One row of the errno table: a host error number and the answer expected from each of the three
// translations. The same number goes through all three, so a row shows at once whether creating a
// file or starting a child departs from the general meaning.
struct ErrnoCase {
    int hostErrno;
    DosError general;
    // Departs from general only for ENOSPC and EDQUOT, where a create expects cannotMakeEntry
    // instead of diskFull. EFBIG stays diskFull here too.
    DosError create;
    // Departs from general for EACCES, EPERM, EISDIR and ETXTBSY, which all become notExecutable.
    // The near neighbours EBADF and EBUSY keep their general meaning, so a rule covering all of
    // accessDenied or sharingViolation would fail.
    DosError spawn;
};

TEST(DosErrorFromErrno, KeepsTheDistinctionsOfDos) {
    // The first row pins errno 0 to none in all three columns, so success is never turned into a
    // refusal.
    const ErrnoCase cases[] = {
        {0, DosError::none, DosError::none, DosError::none},
        {ENOENT, DosError::fileNotFound, DosError::fileNotFound, DosError::fileNotFound},
        {ENOTDIR, DosError::pathNotFound, DosError::pathNotFound, DosError::pathNotFound},
        {ENAMETOOLONG, DosError::pathNotFound, DosError::pathNotFound, DosError::pathNotFound},
        {EACCES, DosError::accessDenied, DosError::accessDenied, DosError::notExecutable},
        {EPERM, DosError::accessDenied, DosError::accessDenied, DosError::notExecutable},
        {EISDIR, DosError::accessDenied, DosError::accessDenied, DosError::notExecutable},
        {EBADF, DosError::accessDenied, DosError::accessDenied, DosError::accessDenied},
        {ETXTBSY, DosError::sharingViolation, DosError::sharingViolation, DosError::notExecutable},
        {EBUSY, DosError::sharingViolation, DosError::sharingViolation, DosError::sharingViolation},
        {EMFILE, DosError::noFreeHandle, DosError::noFreeHandle, DosError::noFreeHandle},
        {ENFILE, DosError::noFreeHandle, DosError::noFreeHandle, DosError::noFreeHandle},
        {ENOSPC, DosError::diskFull, DosError::cannotMakeEntry, DosError::diskFull},
        {EDQUOT, DosError::diskFull, DosError::cannotMakeEntry, DosError::diskFull},
        {EFBIG, DosError::diskFull, DosError::diskFull, DosError::diskFull},
        {EROFS, DosError::writeProtected, DosError::writeProtected, DosError::writeProtected},
        {EIO, DosError::deviceFailure, DosError::deviceFailure, DosError::deviceFailure},
        {ENOMEDIUM, DosError::unknownMedium, DosError::unknownMedium, DosError::unknownMedium},
        {EMEDIUMTYPE, DosError::unknownMedium, DosError::unknownMedium, DosError::unknownMedium},
        {ENXIO, DosError::driveNotReady, DosError::driveNotReady, DosError::driveNotReady},
        {ENODEV, DosError::driveNotReady, DosError::driveNotReady, DosError::driveNotReady},
        {ENOMEM, DosError::lackOfMemory, DosError::lackOfMemory, DosError::lackOfMemory},
        {EAGAIN, DosError::lackOfMemory, DosError::lackOfMemory, DosError::lackOfMemory},
        {ENOEXEC, DosError::notExecutable, DosError::notExecutable, DosError::notExecutable},
        {EEXIST, DosError::fileExists, DosError::fileExists, DosError::fileExists},
        {EINTR, DosError::interrupted, DosError::interrupted, DosError::interrupted},
        {EINVAL, DosError::deviceFailure, DosError::deviceFailure, DosError::deviceFailure},
        {ELOOP, DosError::deviceFailure, DosError::deviceFailure, DosError::deviceFailure},
    };
    for (const ErrnoCase& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the streamed errno tells which
        // row failed.
        EXPECT_EQ(dosErrorFromErrno(c.hostErrno), c.general) << c.hostErrno;
        EXPECT_EQ(dosErrorFromCreateErrno(c.hostErrno), c.create) << c.hostErrno;
        EXPECT_EQ(dosErrorFromSpawnErrno(c.hostErrno), c.spawn) << c.hostErrno;
    }
}

TEST(IsCriticalDeviceError, HoldsForTheFailuresOfTheDiskItself) {
    // Walks the numbers from 0 up to and including deviceFailure rather than a list of names, so a
    // number without an enumerator is checked too and must come out as not critical.
    for (int value = 0; value <= static_cast<int>(DosError::deviceFailure); ++value) {
        auto error = static_cast<DosError>(value);
        // The full expected set, written out independently of the function. An error in the loop's
        // range that becomes critical must be added here as well. unknownUnit and writeFault
        // belong to it although no errno in the table above yields them.
        bool critical = error == DosError::writeProtected || error == DosError::unknownUnit ||
                        error == DosError::driveNotReady || error == DosError::unknownMedium ||
                        error == DosError::writeFault || error == DosError::deviceFailure ||
                        error == DosError::interrupted;
        EXPECT_EQ(isCriticalDeviceError(error), critical) << value;
    }
}

}  // namespace
}  // namespace platform
