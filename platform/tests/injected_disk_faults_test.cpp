// The host disk on a real temporary folder with host faults injected at the
// host-call table: every errno the disk turns into a refusal, on every call
// that can give it, once and from the Nth call on, and short reads, writes
// and folder reads, which must change nothing. Each fault is held to the
// calls on one host name, so the other calls of an operation pass.

#include "platform/disk/host_disk.h"
#include "platform/testing/host_faults.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

using raken::tests::TempFolder;
using testing::HostCall;
using testing::HostFault;
using testing::HostFaults;

constexpr std::string_view fileText = "0123456789";
constexpr std::string_view written = "abcdefghijklmnopqrstuvwxyz";

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What an operation came to: its refusal, the bytes it moved or named, and
// what the folder holds after it.
struct Outcome {
    DosError error = DosError::none;
    std::string bytes;  // read: the bytes read; write: the file as it stands; list: the DOS names
};

// The drive C: of a folder holding file.txt and the folder games with two files.
struct Drive {
    TempFolder folder;
    DriveMap map;
    std::unique_ptr<HostDisk> disk;
    Drive() {
        folder.write("file.txt", std::string(fileText));
        folder.write("games/chess.zip", "chess");
        folder.write("games/go.zip", "go");
        map.roots['C' - 'A'] = folder.path();
        disk = makeHostDrives(map);
    }
};

using Operation = std::function<Outcome(Drive&)>;

Outcome openForReading(Drive& drive) {
    HandleResult opened = drive.disk->open("C:\\FILE.TXT", Access::read);
    if (opened.error == DosError::none) drive.disk->close(opened.handle);
    return {opened.error, {}};
}

// One read of what an opening opened, or the opening's refusal.
Outcome readOfOpened(Drive& drive, HandleResult opened) {
    if (opened.error != DosError::none) return {opened.error, "(not opened)"};
    std::uint8_t buffer[64];
    TransferResult read = drive.disk->read(opened.handle, buffer);
    drive.disk->close(opened.handle);
    return {read.error, std::string(reinterpret_cast<const char*>(buffer), read.count)};
}

Outcome readWhole(Drive& drive) { return readOfOpened(drive, drive.disk->open("C:\\FILE.TXT", Access::read)); }

Outcome readRegularWhole(Drive& drive) { return readOfOpened(drive, drive.disk->openRegular("C:\\FILE.TXT")); }

// The same through the root held open: FILE.TXT opened by its entry.
Outcome readRegularInWhole(Drive& drive) {
    const HeldFolder held = drive.disk->openFolder("C:\\");
    if (held.listing.error != DosError::none) return {held.listing.error, "(not listed)"};
    HandleResult opened{-1, DosError::fileNotFound};
    for (const DosDirectoryEntry& entry : held.listing.entries) {
        if (entry.hostName == "file.txt") opened = drive.disk->openRegularIn(held.folder, entry);
    }
    drive.disk->closeFolder(held.folder);
    return readOfOpened(drive, opened);
}

Outcome create(Drive& drive) {
    HandleResult created = drive.disk->create("C:\\NEW.TXT");
    if (created.error == DosError::none) drive.disk->close(created.handle);
    return {created.error, {}};
}

Outcome createNew(Drive& drive) {
    HandleResult created = drive.disk->createNew("C:\\NEW.TXT");
    if (created.error == DosError::none) drive.disk->close(created.handle);
    return {created.error, {}};
}

// Writes the alphabet in one call to a new file; the bytes are what reached it.
Outcome writeWhole(Drive& drive) {
    HandleResult created = drive.disk->create("C:\\NEW.TXT");
    if (created.error != DosError::none) return {created.error, "(not created)"};
    TransferResult put = drive.disk->write(created.handle, bytesOf(written));
    drive.disk->close(created.handle);
    std::string standing = drive.folder.read("NEW.TXT");
    if (put.count != standing.size()) standing += " (count " + std::to_string(put.count) + ")";
    return {put.error, standing};
}

Outcome closeAfterWriting(Drive& drive) {
    HandleResult created = drive.disk->create("C:\\NEW.TXT");
    if (created.error != DosError::none) return {created.error, "(not created)"};
    drive.disk->write(created.handle, bytesOf(written));
    return {drive.disk->close(created.handle), drive.folder.read("NEW.TXT")};
}

Outcome cutByEmptyWrite(Drive& drive) {
    HandleResult opened = drive.disk->open("C:\\FILE.TXT", Access::write);
    if (opened.error != DosError::none) return {opened.error, "(not opened)"};
    drive.disk->write(opened.handle, bytesOf("ab"));
    TransferResult cut = drive.disk->write(opened.handle, {});
    drive.disk->close(opened.handle);
    return {cut.error, drive.folder.read("file.txt")};
}

Outcome seekToEnd(Drive& drive) {
    HandleResult opened = drive.disk->open("C:\\FILE.TXT", Access::write);
    if (opened.error != DosError::none) return {opened.error, "(not opened)"};
    DosError error = drive.disk->seekToEnd(opened.handle);
    drive.disk->close(opened.handle);
    return {error, {}};
}

Outcome seekTo(Drive& drive) {
    HandleResult opened = drive.disk->open("C:\\FILE.TXT", Access::read);
    if (opened.error != DosError::none) return {opened.error, "(not opened)"};
    DosError error = drive.disk->seekTo(opened.handle, 4);
    drive.disk->close(opened.handle);
    return {error, {}};
}

Outcome list(Drive& drive) {
    DosDirectory folder = drive.disk->list("C:\\GAMES");
    std::string names;
    for (const DosDirectoryEntry& entry : folder.entries) names += entry.base + "." + entry.extension + " ";
    return {folder.error, names};
}

Outcome status(Drive& drive) { return {drive.disk->status("C:\\FILE.TXT").error, {}}; }

Outcome removeFile(Drive& drive) {
    const std::string names[] = {"FILE.TXT"};
    DosError error = drive.disk->remove("C:\\", names)[0];
    return {error, drive.folder.exists("file.txt") ? "still there" : "removed"};
}

Outcome volume(Drive& drive) { return {drive.disk->volume('C').error, {}}; }

struct FaultCase {
    std::string name;
    Operation operation;
    std::vector<HostFault> faults;
    Outcome expected;
};

// A fault that hits one call: the Nth on the name.
HostFault once(HostCall call, int error, std::string name, int nth = 1) {
    return {.call = call, .error = error, .nth = nth, .times = 1, .name = std::move(name)};
}

// A fault that hits every call on the name from the Nth on.
HostFault onward(HostCall call, int error, std::string name, int nth = 1) {
    return {.call = call, .error = error, .nth = nth, .times = 0, .name = std::move(name)};
}

// A fault that hits a run of calls, for an errno the disk goes on after
// (EINTR, EAGAIN on a write): a run without end would never end the call.
HostFault run(HostCall call, int error, std::string name, int times) {
    return {.call = call, .error = error, .nth = 1, .times = times, .name = std::move(name)};
}

// Every call on the name from the Nth on moves at most `most` bytes.
HostFault shortFrom(HostCall call, std::size_t most, std::string name, int nth = 1, int times = 0) {
    return {.call = call, .error = 0, .nth = nth, .times = times, .shortTo = most, .name = std::move(name)};
}

const std::string whole(fileText);
const std::string alphabet(written);

std::vector<FaultCase> faultCases() {
    return {
        // Opening an existing file: the kernel's resolution beneath the
        // root, then the walk of one part at a time where the kernel cannot.
        {"openEio", openForReading, {once(HostCall::openat2, EIO, "file.txt")}, {DosError::deviceFailure, ""}},
        {"openEmfile", openForReading, {once(HostCall::openat2, EMFILE, "file.txt")}, {DosError::noFreeHandle, ""}},
        {"openEintr", openForReading, {once(HostCall::openat2, EINTR, "file.txt")}, {DosError::interrupted, ""}},
        {"openEagainFallsBackToTheWalk",
         openForReading,
         {onward(HostCall::openat2, EAGAIN, "file.txt")},
         {DosError::none, ""}},
        {"openWalkEmfile",
         openForReading,
         {onward(HostCall::openat2, EAGAIN, "file.txt"), onward(HostCall::openat, EMFILE, "file.txt")},
         {DosError::noFreeHandle, ""}},
        {"openFstatEioIsNoFile",
         openForReading,
         {once(HostCall::fstat, EIO, "file.txt")},
         {DosError::accessDenied, ""}},
        // Opening a regular file alone: its kind looked at, then blocking
        // mode put back (one fcntl: the flags it was opened with are known);
        // either failing refuses it.
        {"openRegularEmfile",
         readRegularWhole,
         {once(HostCall::openat2, EMFILE, "file.txt")},
         {DosError::noFreeHandle, "(not opened)"}},
        {"openRegularFstatEio",
         readRegularWhole,
         {once(HostCall::fstat, EIO, "file.txt")},
         {DosError::deviceFailure, "(not opened)"}},
        {"openRegularFcntlEio",
         readRegularWhole,
         {once(HostCall::fcntl, EIO, "file.txt")},
         {DosError::deviceFailure, "(not opened)"}},
        {"openRegularReads", readRegularWhole, {shortFrom(HostCall::read, 3, "file.txt")}, {DosError::none, whole}},
        // The same in a held folder, relative to it.
        {"openRegularInEmfile",
         readRegularInWhole,
         {once(HostCall::openat2, EMFILE, "file.txt")},
         {DosError::noFreeHandle, "(not opened)"}},
        {"openRegularInFstatEio",
         readRegularInWhole,
         {once(HostCall::fstat, EIO, "file.txt")},
         {DosError::deviceFailure, "(not opened)"}},
        {"openRegularInFcntlEio",
         readRegularInWhole,
         {once(HostCall::fcntl, EIO, "file.txt")},
         {DosError::deviceFailure, "(not opened)"}},
        {"openRegularInReads", readRegularInWhole, {shortFrom(HostCall::read, 3, "file.txt")}, {DosError::none, whole}},
        // Reading: a refusal with the bytes read before it; a short read
        // goes on, and an interruption stops with what came. (Nobody serves
        // an interruption here; see AnInterruptionIsServedAndTheCallMadeAgain.)
        {"readEio", readWhole, {once(HostCall::read, EIO, "file.txt")}, {DosError::deviceFailure, ""}},
        {"readEioFromTheSecond",
         readWhole,
         {shortFrom(HostCall::read, 3, "file.txt", 1, 1), onward(HostCall::read, EIO, "file.txt", 2)},
         {DosError::deviceFailure, "012"}},
        {"readEagain", readWhole, {once(HostCall::read, EAGAIN, "file.txt")}, {DosError::lackOfMemory, ""}},
        {"readEintrBeforeAnyByte", readWhole, {once(HostCall::read, EINTR, "file.txt")}, {DosError::interrupted, ""}},
        {"readEintrAfterBytes",
         readWhole,
         {shortFrom(HostCall::read, 4, "file.txt", 1, 1), onward(HostCall::read, EINTR, "file.txt", 2)},
         {DosError::none, "0123"}},
        {"readShortOnce", readWhole, {shortFrom(HostCall::read, 1, "file.txt", 1, 1)}, {DosError::none, whole}},
        {"readShortOnward", readWhole, {shortFrom(HostCall::read, 1, "file.txt")}, {DosError::none, whole}},
        // Creating: a full disk means no entry can be made.
        {"createEnospc", create, {once(HostCall::openat2, ENOSPC, "NEW.TXT")}, {DosError::cannotMakeEntry, ""}},
        {"createEmfile", create, {once(HostCall::openat2, EMFILE, "NEW.TXT")}, {DosError::noFreeHandle, ""}},
        {"createEio", create, {once(HostCall::openat2, EIO, "NEW.TXT")}, {DosError::deviceFailure, ""}},
        {"createWalkEnospc",
         create,
         {onward(HostCall::openat2, EAGAIN, "NEW.TXT"), onward(HostCall::openat, ENOSPC, "NEW.TXT")},
         {DosError::cannotMakeEntry, ""}},
        {"createNewEnospc", createNew, {once(HostCall::openat2, ENOSPC, "NEW.TXT")}, {DosError::cannotMakeEntry, ""}},
        {"createNewEmfile", createNew, {once(HostCall::openat2, EMFILE, "NEW.TXT")}, {DosError::noFreeHandle, ""}},
        // Writing: a refusal with the count written before it; short writes
        // and a full pipe's EAGAIN go on until all is written, and an
        // interruption stops with the count written before it. (Nobody
        // serves it here; see AnInterruptionIsServedAndTheCallMadeAgain.)
        {"writeEnospc", writeWhole, {once(HostCall::write, ENOSPC, "NEW.TXT")}, {DosError::diskFull, ""}},
        {"writeEio", writeWhole, {once(HostCall::write, EIO, "NEW.TXT")}, {DosError::deviceFailure, ""}},
        {"writeEnospcFromTheSecond",
         writeWhole,
         {shortFrom(HostCall::write, 5, "NEW.TXT", 1, 1), onward(HostCall::write, ENOSPC, "NEW.TXT", 2)},
         {DosError::diskFull, "abcde"}},
        {"writeNothingTakenIsAFullDisk",
         writeWhole,
         {shortFrom(HostCall::write, 0, "NEW.TXT")},
         {DosError::diskFull, ""}},
        {"writeShortOnce", writeWhole, {shortFrom(HostCall::write, 1, "NEW.TXT", 1, 1)}, {DosError::none, alphabet}},
        {"writeShortOnward", writeWhole, {shortFrom(HostCall::write, 1, "NEW.TXT")}, {DosError::none, alphabet}},
        {"writeEintrBeforeAnyByte",
         writeWhole,
         {once(HostCall::write, EINTR, "NEW.TXT")},
         {DosError::interrupted, ""}},
        {"writeEintrAfterBytes",
         writeWhole,
         {shortFrom(HostCall::write, 5, "NEW.TXT", 1, 1), onward(HostCall::write, EINTR, "NEW.TXT", 2)},
         {DosError::interrupted, "abcde"}},
        {"writeEagainOnce", writeWhole, {once(HostCall::write, EAGAIN, "NEW.TXT")}, {DosError::none, alphabet}},
        {"writeEagainRun", writeWhole, {run(HostCall::write, EAGAIN, "NEW.TXT", 50)}, {DosError::none, alphabet}},
        {"cutEio",
         cutByEmptyWrite,
         {once(HostCall::ftruncate, EIO, "file.txt")},
         {DosError::deviceFailure, "ab23456789"}},
        {"cutSeekEio",
         cutByEmptyWrite,
         {once(HostCall::lseek, EIO, "file.txt")},
         {DosError::deviceFailure, "ab23456789"}},
        // A file with no position (a FIFO) has nothing to cut, no end to move to.
        {"cutSeekEspipe", cutByEmptyWrite, {once(HostCall::lseek, ESPIPE, "file.txt")}, {DosError::none, "ab23456789"}},
        // Closing: an error tells of data that may be lost, but an
        // interrupted close has closed all the same.
        {"closeEio", closeAfterWriting, {once(HostCall::close, EIO, "NEW.TXT")}, {DosError::deviceFailure, alphabet}},
        {"closeEnospc", closeAfterWriting, {once(HostCall::close, ENOSPC, "NEW.TXT")}, {DosError::diskFull, alphabet}},
        {"closeEintr", closeAfterWriting, {once(HostCall::close, EINTR, "NEW.TXT")}, {DosError::none, alphabet}},
        {"seekToEndEio", seekToEnd, {once(HostCall::lseek, EIO, "file.txt")}, {DosError::deviceFailure, ""}},
        {"seekToEndEspipe", seekToEnd, {once(HostCall::lseek, ESPIPE, "file.txt")}, {DosError::none, ""}},
        {"seekToEio", seekTo, {once(HostCall::lseek, EIO, "file.txt")}, {DosError::deviceFailure, ""}},
        // Listing: a folder that cannot be read, or read only in part, is a
        // refusal; a folder read a few records at a time lists the same.
        {"listEio", list, {once(HostCall::getdents64, EIO, "games")}, {DosError::deviceFailure, ""}},
        {"listEintr", list, {once(HostCall::getdents64, EINTR, "games")}, {DosError::interrupted, ""}},
        {"listShortOnward",
         list,
         {shortFrom(HostCall::getdents64, 48, "games")},
         {DosError::none, "CHESS.ZIP GO.ZIP "}},
        {"listEmfile", list, {once(HostCall::openat, EMFILE, "games")}, {DosError::noFreeHandle, ""}},
        {"listOpenEmfile", list, {once(HostCall::openat2, EMFILE, "games")}, {DosError::noFreeHandle, ""}},
        // An entry that cannot be looked at is taken as gone since it was listed.
        {"listEntryEio", list, {once(HostCall::fstatat, EIO, "go.zip")}, {DosError::none, "CHESS.ZIP "}},
        // Status, removal and the volume.
        {"statusEio", status, {once(HostCall::fstat, EIO, "file.txt")}, {DosError::deviceFailure, ""}},
        {"statusEmfile", status, {once(HostCall::openat2, EMFILE, "file.txt")}, {DosError::noFreeHandle, ""}},
        {"removeEio",
         removeFile,
         {once(HostCall::unlinkat, EIO, "file.txt")},
         {DosError::deviceFailure, "still there"}},
        {"removeEintr",
         removeFile,
         {once(HostCall::unlinkat, EINTR, "file.txt")},
         {DosError::interrupted, "still there"}},
        {"removeRootEio", removeFile, {once(HostCall::getdents64, EIO, "")}, {DosError::deviceFailure, "still there"}},
        {"volumeRootUnreadable", volume, {onward(HostCall::faccessat, EIO, "")}, {DosError::driveNotReady, ""}},
        {"volumeSpaceUnknown", volume, {once(HostCall::fstatvfs, EIO, "")}, {DosError::none, ""}},
    };
}

class InjectedDiskFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InjectedDiskFault, GivesTheRefusalDosWould) {
    const FaultCase& c = GetParam();
    Drive drive;
    Outcome outcome;
    int hits = 0;
    {
        HostFaults faults(c.faults);
        outcome = c.operation(drive);
        hits = faults.hits();
    }
    EXPECT_GT(hits, 0) << "no call met the fault";
    EXPECT_EQ(outcome.error, c.expected.error);
    EXPECT_EQ(outcome.bytes, c.expected.bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, InjectedDiskFault, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return info.param.name; });

// Every other errno the host's table turns into a refusal, each where the
// host gives it, so that no path of the disk answers one of them otherwise:
// an opening, a creation, a write, a read or a removal the host refuses.
std::vector<FaultCase> errnoTableCases() {
    return {
        {"openEnoent", openForReading, {once(HostCall::openat2, ENOENT, "file.txt")}, {DosError::fileNotFound, ""}},
        {"openEnotdir", openForReading, {once(HostCall::openat2, ENOTDIR, "file.txt")}, {DosError::pathNotFound, ""}},
        {"openEnametoolong",
         openForReading,
         {once(HostCall::openat2, ENAMETOOLONG, "file.txt")},
         {DosError::pathNotFound, ""}},
        {"openEacces", openForReading, {once(HostCall::openat2, EACCES, "file.txt")}, {DosError::accessDenied, ""}},
        {"openEisdir", openForReading, {once(HostCall::openat2, EISDIR, "file.txt")}, {DosError::accessDenied, ""}},
        {"openEbusy", openForReading, {once(HostCall::openat2, EBUSY, "file.txt")}, {DosError::sharingViolation, ""}},
        {"openEtxtbsy",
         openForReading,
         {once(HostCall::openat2, ETXTBSY, "file.txt")},
         {DosError::sharingViolation, ""}},
        {"openEnfile", openForReading, {once(HostCall::openat2, ENFILE, "file.txt")}, {DosError::noFreeHandle, ""}},
        {"openEnomem", openForReading, {once(HostCall::openat2, ENOMEM, "file.txt")}, {DosError::lackOfMemory, ""}},
        {"openEnxio", openForReading, {once(HostCall::openat2, ENXIO, "file.txt")}, {DosError::driveNotReady, ""}},
        {"openEnodev", openForReading, {once(HostCall::openat2, ENODEV, "file.txt")}, {DosError::driveNotReady, ""}},
        {"openEnomedium",
         openForReading,
         {once(HostCall::openat2, ENOMEDIUM, "file.txt")},
         {DosError::unknownMedium, ""}},
        {"openEmediumtype",
         openForReading,
         {once(HostCall::openat2, EMEDIUMTYPE, "file.txt")},
         {DosError::unknownMedium, ""}},
        // An errno the table does not name is a general failure.
        {"openEstale", openForReading, {once(HostCall::openat2, ESTALE, "file.txt")}, {DosError::deviceFailure, ""}},
        // EPERM at openat2 is a system call filter without it: the walk opens the file.
        {"openEpermFallsBackToTheWalk",
         openForReading,
         {once(HostCall::openat2, EPERM, "file.txt")},
         {DosError::none, ""}},
        // A path that loops or leads out, met only when a link changed after
        // its folder was read, names nothing on the drive; a socket or a
        // device without its driver is no regular file.
        {"openEloopIsNoFile",
         openForReading,
         {once(HostCall::openat2, ELOOP, "file.txt")},
         {DosError::fileNotFound, ""}},
        {"openRegularEnxio",
         readRegularWhole,
         {once(HostCall::openat2, ENXIO, "file.txt")},
         {DosError::notRegularFile, "(not opened)"}},
        {"openRegularEloop",
         readRegularWhole,
         {once(HostCall::openat2, ELOOP, "file.txt")},
         {DosError::fileNotFound, "(not opened)"}},
        {"createErofs", create, {once(HostCall::openat2, EROFS, "NEW.TXT")}, {DosError::writeProtected, ""}},
        {"createEdquot", create, {once(HostCall::openat2, EDQUOT, "NEW.TXT")}, {DosError::cannotMakeEntry, ""}},
        {"createNewEexist", createNew, {once(HostCall::openat2, EEXIST, "NEW.TXT")}, {DosError::fileExists, ""}},
        {"writeEdquot", writeWhole, {once(HostCall::write, EDQUOT, "NEW.TXT")}, {DosError::diskFull, ""}},
        {"writeEfbig", writeWhole, {once(HostCall::write, EFBIG, "NEW.TXT")}, {DosError::diskFull, ""}},
        {"writeErofs", writeWhole, {once(HostCall::write, EROFS, "NEW.TXT")}, {DosError::writeProtected, ""}},
        {"readEbadf", readWhole, {once(HostCall::read, EBADF, "file.txt")}, {DosError::accessDenied, ""}},
        {"readEnomem", readWhole, {once(HostCall::read, ENOMEM, "file.txt")}, {DosError::lackOfMemory, ""}},
        {"removeEperm",
         removeFile,
         {once(HostCall::unlinkat, EPERM, "file.txt")},
         {DosError::accessDenied, "still there"}},
        {"removeEbusy",
         removeFile,
         {once(HostCall::unlinkat, EBUSY, "file.txt")},
         {DosError::sharingViolation, "still there"}},
        {"removeErofs",
         removeFile,
         {once(HostCall::unlinkat, EROFS, "file.txt")},
         {DosError::writeProtected, "still there"}},
    };
}

INSTANTIATE_TEST_SUITE_P(EveryErrno, InjectedDiskFault, ::testing::ValuesIn(errnoTableCases()),
                         [](const auto& info) { return info.param.name; });

// After a fault the disk goes on as before: a handle refused is no handle
// lost, and the next opening of the file works.
TEST(InjectedDiskFaults, LeaveTheDiskUsableAfterwards) {
    Drive drive;
    {
        HostFaults faults({onward(HostCall::openat2, EMFILE, "file.txt")});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(drive.disk->open("C:\\FILE.TXT", Access::read).error, DosError::noFreeHandle);
    }
    EXPECT_EQ(readWhole(drive).bytes, whole);
    HandleResult opened = drive.disk->open("C:\\FILE.TXT", Access::read);
    EXPECT_EQ(opened.handle, 5);
    drive.disk->close(opened.handle);
}

// A signal that cuts an opening, a read or a write short is served by
// whoever the disk was given, and the call is made again: the opening opens,
// the read reads on to the end, the write writes the rest, nothing lost and
// nothing twice. When the run is to end instead, the opening gives the
// interruption, the read the bytes it had, and the write the interruption
// with the bytes it wrote (writeWhole tells a count that is not the file's).
TEST(InjectedDiskFaults, AnInterruptionIsServedAndTheCallMadeAgain) {
    const HostFault readFourBytes = shortFrom(HostCall::read, 4, "file.txt", 1, 1);
    const HostFault thenTwoInterruptions{.call = HostCall::read, .error = EINTR, .nth = 2, .times = 2, .name = "file.txt"};
    const HostFault writeFiveBytes = shortFrom(HostCall::write, 5, "NEW.TXT", 1, 1);
    const HostFault thenTwoWriteInterruptions{
        .call = HostCall::write, .error = EINTR, .nth = 2, .times = 2, .name = "NEW.TXT"};
    const struct {
        const char* name;
        Operation operation;
        std::vector<HostFault> faults;
        bool goOn;
        Outcome expected;
        int served;
    } cases[] = {
        {"open", openForReading, {run(HostCall::openat2, EINTR, "file.txt", 3)}, true, {DosError::none, ""}, 3},
        {"create", create, {once(HostCall::openat2, EINTR, "NEW.TXT")}, true, {DosError::none, ""}, 1},
        {"readBeforeAnyByte", readWhole, {once(HostCall::read, EINTR, "file.txt")}, true, {DosError::none, whole}, 1},
        {"readAfterBytes", readWhole, {readFourBytes, thenTwoInterruptions}, true, {DosError::none, whole}, 2},
        {"openToEnd", openForReading, {once(HostCall::openat2, EINTR, "file.txt")}, false,
         {DosError::interrupted, ""}, 1},
        {"readBeforeAnyByteToEnd", readWhole, {once(HostCall::read, EINTR, "file.txt")}, false,
         {DosError::interrupted, ""}, 1},
        {"readAfterBytesToEnd", readWhole, {readFourBytes, thenTwoInterruptions}, false, {DosError::none, "0123"}, 1},
        {"writeBeforeAnyByte", writeWhole, {once(HostCall::write, EINTR, "NEW.TXT")}, true,
         {DosError::none, alphabet}, 1},
        {"writeAfterBytes", writeWhole, {writeFiveBytes, thenTwoWriteInterruptions}, true, {DosError::none, alphabet},
         2},
        {"writeRun", writeWhole, {run(HostCall::write, EINTR, "NEW.TXT", 50)}, true, {DosError::none, alphabet}, 50},
        {"writeBeforeAnyByteToEnd", writeWhole, {once(HostCall::write, EINTR, "NEW.TXT")}, false,
         {DosError::interrupted, ""}, 1},
        {"writeAfterBytesToEnd", writeWhole, {writeFiveBytes, thenTwoWriteInterruptions}, false,
         {DosError::interrupted, "abcde"}, 1},
    };
    for (const auto& c : cases) {
        Drive drive;
        int served = 0;
        drive.disk->callWhenInterrupted([&served, goOn = c.goOn] {
            ++served;
            return goOn;
        });
        Outcome outcome;
        {
            HostFaults faults(c.faults);
            outcome = c.operation(drive);
        }
        EXPECT_EQ(outcome.error, c.expected.error) << c.name;
        EXPECT_EQ(outcome.bytes, c.expected.bytes) << c.name;
        EXPECT_EQ(served, c.served) << c.name;
    }
}

}  // namespace
}  // namespace platform
