// The host disk on real temporary folders: what a DOS path finds (letter case,
// aliases, missing files and folders, devices, drives that do not exist or are
// not ready), opening and creating, the refusals the host can be made to give
// (a directory of that name, a full device, a file that may grow no more),
// cutting by a zero-byte write, handles, current folders, and the listing,
// status, removal and volume that DIR and DEL ask for.

#include "platform/disk/host_disk.h"
#include "platform/host/host_calls.h"
#include "platform/dos/dos_aliases.h"
#include "platform/start/host_services.h"
#include "platform/testing/host_faults.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/fifos_and_sockets.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The host names in a folder below the temporary folder, sorted.
std::vector<std::string> hostNamesIn(const TempFolder& folder, const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.at(relative))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The status flags of the process's one descriptor open on the host path.
std::optional<int> statusFlagsOfTheDescriptorOn(const std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) != path) continue;
        return fcntl(std::stoi(entry.path().filename().string()), F_GETFL);
    }
    return std::nullopt;
}

class HostDisk : public ::testing::Test {
protected:
    HostDisk() {
        folder.write("work/games.dir", "0123456789");
        folder.write("work/long file name.txt", "long");
        folder.makeFolder("work/sub");
        folder.makeFolder("work/Taken.Dir");
        drives.roots['C' - 'A'] = folder.path();
        drives.roots['E' - 'A'] = folder.at("no such folder");
        drives.currentDrive = 'C';
        drives.currentDirectory = "\\WORK";
        disk = makeHostDrives(drives);
    }

    std::string readAll(int handle) {
        std::string text;
        std::uint8_t buffer[4];
        for (;;) {
            TransferResult got = disk->read(handle, buffer);
            EXPECT_EQ(got.error, DosError::none);
            if (got.count == 0) return text;
            text.append(buffer, buffer + got.count);
        }
    }

    TempFolder folder;
    DriveMap drives;
    std::unique_ptr<Disk> disk;
};

struct RefusalCase {
    std::string path;
    bool create;
    Access access;
    DosError error;
};

TEST_F(HostDisk, RefusesAsDosWould) {
    const RefusalCase cases[] = {
        {"C:\\WORK\\MISSING.TXT", false, Access::read, DosError::fileNotFound},
        {"C:\\WORK\\MISSING.TXT", false, Access::write, DosError::fileNotFound},
        {"C:\\NOFOLDER\\GAMES.DIR", false, Access::read, DosError::pathNotFound},
        {"C:\\NOFOLDER\\GAMES.DIR", true, Access::write, DosError::pathNotFound},
        {"C:\\WORK\\GAMES.DIR\\X", false, Access::read, DosError::pathNotFound},
        {"C:\\WORK\\GAMES.DIR\\X", true, Access::write, DosError::pathNotFound},
        {"C:\\WORK\\SUB", false, Access::read, DosError::accessDenied},
        {"C:\\WORK\\SUB", false, Access::write, DosError::accessDenied},
        {"C:\\WORK\\TAKEN.DIR", true, Access::write, DosError::accessDenied},
        {"D:\\A.TXT", false, Access::read, DosError::invalidDrive},
        {"D:\\A.TXT", true, Access::write, DosError::invalidDrive},
        {"E:\\A.TXT", false, Access::read, DosError::driveNotReady},
        {"E:\\A.TXT", true, Access::write, DosError::driveNotReady},
    };
    for (const RefusalCase& c : cases) {
        HandleResult result = c.create ? disk->create(c.path) : disk->open(c.path, c.access);
        EXPECT_EQ(result.error, c.error) << c.path;
        EXPECT_EQ(result.handle, -1) << c.path;
    }
    EXPECT_EQ(hostNamesIn(folder, "work"),
              (std::vector<std::string>{"Taken.Dir", "games.dir", "long file name.txt", "sub"}));
}

TEST_F(HostDisk, ReadsAFileFoundWithoutRegardToCaseOrThroughItsAlias) {
    HandleResult games = disk->open("C:\\WORK\\GAMES.DIR", Access::read);
    ASSERT_EQ(games.error, DosError::none);
    EXPECT_EQ(readAll(games.handle), "0123456789");
    HandleResult aliased = disk->open("C:\\WORK\\LONGFI~1.TXT", Access::read);
    ASSERT_EQ(aliased.error, DosError::none);
    EXPECT_EQ(readAll(aliased.handle), "long");
    EXPECT_EQ(disk->close(games.handle), DosError::none);
    EXPECT_EQ(disk->close(aliased.handle), DosError::none);
}

TEST_F(HostDisk, OpensForWritingWithoutCuttingAndCutsAtAZeroByteWrite) {
    HandleResult file = disk->open("C:\\WORK\\GAMES.DIR", Access::write);
    ASSERT_EQ(file.error, DosError::none);
    EXPECT_EQ(disk->write(file.handle, bytesOf("ab")).count, 2u);
    EXPECT_EQ(folder.read("work/games.dir"), "ab23456789");
    TransferResult cut = disk->write(file.handle, {});
    EXPECT_EQ(cut.error, DosError::none);
    EXPECT_EQ(cut.count, 0u);
    EXPECT_EQ(folder.read("work/games.dir"), "ab");
    EXPECT_EQ(disk->write(file.handle, bytesOf("cd")).count, 2u);
    EXPECT_EQ(disk->close(file.handle), DosError::none);
    EXPECT_EQ(folder.read("work/games.dir"), "abcd");
}

TEST_F(HostDisk, RefusesToReadAHandleOpenedForWritingAndToWriteOneOpenedForReading) {
    HandleResult writing = disk->open("C:\\WORK\\GAMES.DIR", Access::write);
    HandleResult reading = disk->open("C:\\WORK\\GAMES.DIR", Access::read);
    std::uint8_t buffer[4];
    EXPECT_EQ(disk->read(writing.handle, buffer).error, DosError::accessDenied);
    EXPECT_EQ(disk->write(reading.handle, bytesOf("x")).error, DosError::accessDenied);
    disk->close(writing.handle);
    disk->close(reading.handle);
    EXPECT_EQ(folder.read("work/games.dir"), "0123456789");
}

TEST_F(HostDisk, SeeksToAnOffsetToReadFromThere) {
    HandleResult file = disk->open("C:\\WORK\\GAMES.DIR", Access::read);
    ASSERT_EQ(file.error, DosError::none);
    std::uint8_t buffer[3];
    for (auto [position, expected] : {std::pair{7u, "789"}, {2u, "234"}, {10u, ""}, {1000u, ""}}) {
        EXPECT_EQ(disk->seekTo(file.handle, position), DosError::none);
        TransferResult got = disk->read(file.handle, buffer);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got.count), expected) << position;
    }
    disk->close(file.handle);
    EXPECT_EQ(disk->seekTo(file.handle, 0), DosError::accessDenied);
    HandleResult nul = disk->open("C:\\NUL", Access::read);
    EXPECT_EQ(disk->seekTo(nul.handle, 5), DosError::none) << "a device passes a seek over";
    disk->close(nul.handle);
}

TEST_F(HostDisk, SeeksToTheEndToAppend) {
    HandleResult file = disk->open("C:\\WORK\\GAMES.DIR", Access::write);
    ASSERT_EQ(file.error, DosError::none);
    EXPECT_EQ(disk->seekToEnd(file.handle), DosError::none);
    disk->write(file.handle, bytesOf("AB"));
    disk->close(file.handle);
    EXPECT_EQ(folder.read("work/games.dir"), "0123456789AB");
}

TEST_F(HostDisk, CreatesANewFileUnderItsDosNameInCapitals) {
    HandleResult file = disk->create("C:\\WORK\\SUB\\NEW.LOG");
    ASSERT_EQ(file.error, DosError::none);
    disk->write(file.handle, bytesOf("new\r\n"));
    disk->close(file.handle);
    EXPECT_EQ(hostNamesIn(folder, "work/sub"), std::vector<std::string>{"NEW.LOG"});
    EXPECT_EQ(folder.read("work/sub/NEW.LOG"), "new\r\n");
}

TEST_F(HostDisk, CreatesOverTheExistingFileOfAnotherCaseOrAlias) {
    for (const char* path : {"C:\\WORK\\GAMES.DIR", "C:\\WORK\\LONGFI~1.TXT"}) {
        HandleResult file = disk->create(path);
        ASSERT_EQ(file.error, DosError::none) << path;
        disk->write(file.handle, bytesOf("x"));
        disk->close(file.handle);
    }
    EXPECT_EQ(hostNamesIn(folder, "work"),
              (std::vector<std::string>{"Taken.Dir", "games.dir", "long file name.txt", "sub"}));
    EXPECT_EQ(folder.read("work/games.dir"), "x");
    EXPECT_EQ(folder.read("work/long file name.txt"), "x");
}

TEST_F(HostDisk, CreatesNewOnlyWhereTheNameIsFreeInEveryForm) {
    const std::vector<std::string> before = hostNamesIn(folder, "work");
    const std::pair<const char*, DosError> refusals[] = {
        {"C:\\WORK\\GAMES.DIR", DosError::fileExists},      // another letter case
        {"C:\\WORK\\LONGFI~1.TXT", DosError::fileExists},   // an alias
        {"C:\\WORK\\TAKEN.DIR", DosError::fileExists},      // a folder
        {"C:\\WORK\\NUL.TXT", DosError::fileExists},        // a device
        {"C:\\WORK\\MISSING\\NEW.CAT", DosError::pathNotFound},
        {"E:\\NEW.CAT", DosError::driveNotReady},
        {"Q:\\NEW.CAT", DosError::invalidDrive},
    };
    for (const auto& [path, error] : refusals) EXPECT_EQ(disk->createNew(path).error, error) << path;
    EXPECT_EQ(hostNamesIn(folder, "work"), before);
    EXPECT_EQ(folder.read("work/games.dir"), "0123456789");
    EXPECT_EQ(folder.read("work/long file name.txt"), "long");

    HandleResult file = disk->createNew("C:\\WORK\\new.cat");
    ASSERT_EQ(file.error, DosError::none);
    disk->write(file.handle, bytesOf("row\r\n"));
    disk->close(file.handle);
    EXPECT_EQ(folder.read("work/NEW.CAT"), "row\r\n");
    EXPECT_EQ(disk->createNew("C:\\WORK\\NEW.CAT").error, DosError::fileExists);
    EXPECT_EQ(folder.read("work/NEW.CAT"), "row\r\n");
}

// Whatever stands at the name, only a regular file opens, and at once: no
// FIFO waits for its writer (the deadline's writer would let it go), and no
// device or terminal is read.
TEST_F(HostDisk, OpensOnlyARegularFileForReadingAndNeverWaits) {
    raken::tests::FifoDeadline fifo(folder.at("work/pipe.cat"));
    const raken::tests::BoundSocket socket(folder.at("work/socket.cat"));
    const bool madeNode = ::mknod(folder.at("work/null.cat").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    drives.roots['D' - 'A'] = "/dev";
    disk = makeHostDrives(drives);

    const std::pair<const char*, DosError> refusals[] = {
        {"C:\\WORK\\PIPE.CAT", DosError::notRegularFile},
        {"C:\\WORK\\SOCKET.CAT", DosError::notRegularFile},
        {"C:\\WORK\\CON", DosError::notRegularFile},
        {"C:\\WORK\\NUL.CAT", DosError::notRegularFile},
        {"D:\\NULL", DosError::notRegularFile},  // a character device node
        {"D:\\TTY", DosError::notRegularFile},   // the terminal, with one or without
        {"C:\\WORK\\SUB", DosError::accessDenied},
        {"C:\\WORK\\MISSING.CAT", DosError::fileNotFound},
        {"C:\\WORK\\MISSING\\GAM.CAT", DosError::pathNotFound},
    };
    for (const auto& [path, error] : refusals) EXPECT_EQ(disk->openRegular(path).error, error) << path;
    if (madeNode) {
        EXPECT_EQ(disk->openRegular("C:\\WORK\\NULL.CAT").error, DosError::notRegularFile);
    }
    EXPECT_FALSE(fifo.letAReaderGo()) << "an opening waited for the FIFO's writer";

    // A regular file reads as any other, in blocking mode again.
    HandleResult file = disk->openRegular("C:\\WORK\\GAMES.DIR");
    ASSERT_EQ(file.error, DosError::none);
    EXPECT_FALSE(disk->isCharacterDevice(file.handle));
    const std::optional<int> flags = statusFlagsOfTheDescriptorOn(folder.at("work/games.dir"));
    ASSERT_TRUE(flags.has_value());
    EXPECT_EQ(*flags & O_NONBLOCK, 0);
    EXPECT_EQ(readAll(file.handle), "0123456789");
    disk->close(file.handle);
}

// The status was asked while a file stood at the name; by the opening, a
// FIFO stands there: it is refused at once all the same.
TEST_F(HostDisk, RefusesAFifoPutInSinceItsStatusWasAsked) {
    const FileStatus before = disk->status("C:\\WORK\\GAMES.DIR");
    ASSERT_EQ(before.error, DosError::none);
    ASSERT_EQ(before.special, SpecialFile::none);
    std::filesystem::remove(folder.at("work/games.dir"));
    raken::tests::FifoDeadline fifo(folder.at("work/games.dir"));
    EXPECT_EQ(disk->openRegular("C:\\WORK\\GAMES.DIR").error, DosError::notRegularFile);
    EXPECT_FALSE(fifo.letAReaderGo()) << "the opening waited for the FIFO's writer";
}

// The entry of a held folder's listing with that host name.
const DosDirectoryEntry& entryOf(const HeldFolder& held, const std::string& hostName) {
    for (const DosDirectoryEntry& entry : held.listing.entries) {
        if (entry.hostName == hostName) return entry;
    }
    static const DosDirectoryEntry none{};
    ADD_FAILURE() << hostName << " is not listed";
    return none;
}

// A folder held open lists as list() does, and opens each file its listing
// names relative to it: no folder on the way is found or checked again
// (one opening, one look and one mode change per file), and only a regular
// file opens, whatever stands at the name by then.
TEST_F(HostDisk, OpensTheFilesOfAHeldFolderRelativeToIt) {
    folder.write("other/target.txt", "elsewhere on the drive");
    std::filesystem::create_symlink("../other/target.txt", folder.at("work/link.txt"));
    TempFolder outside;
    outside.write("secret.txt", "off the drive");
    std::filesystem::create_symlink(outside.at("secret.txt"), folder.at("work/out.txt"));
    const HeldFolder held = disk->openFolder("C:\\WORK");
    ASSERT_EQ(held.listing.error, DosError::none);
    const DosDirectory listed = disk->list("C:\\WORK");
    ASSERT_EQ(held.listing.entries.size(), listed.entries.size());
    for (std::size_t i = 0; i < listed.entries.size(); ++i) {
        EXPECT_EQ(dosNameOf(held.listing.entries[i]), dosNameOf(listed.entries[i]));
        EXPECT_EQ(held.listing.entries[i].size, listed.entries[i].size);
    }
    {
        const testing::HostFaults counting({});
        const HandleResult file = disk->openRegularIn(held.folder, entryOf(held, "games.dir"));
        ASSERT_EQ(file.error, DosError::none);
        EXPECT_EQ(readAll(file.handle), "0123456789");
        const std::optional<int> flags = statusFlagsOfTheDescriptorOn(folder.at("work/games.dir"));
        ASSERT_TRUE(flags.has_value());
        EXPECT_EQ(*flags & O_NONBLOCK, 0) << "blocking mode back";
        disk->close(file.handle);
        EXPECT_EQ(counting.calls(testing::HostCall::openat2), 1);
        EXPECT_EQ(counting.calls(testing::HostCall::fstat), 1);
        EXPECT_EQ(counting.calls(testing::HostCall::fcntl), 1);
        EXPECT_EQ(counting.calls(testing::HostCall::faccessat), 0) << "the drive is not checked again";
    }
    // A link to a file elsewhere on the drive opens its target, beneath the root.
    const HandleResult linked = disk->openRegularIn(held.folder, entryOf(held, "link.txt"));
    ASSERT_EQ(linked.error, DosError::none);
    EXPECT_EQ(readAll(linked.handle), "elsewhere on the drive");
    disk->close(linked.handle);

    EXPECT_EQ(disk->openRegularIn(held.folder, entryOf(held, "sub")).error, DosError::accessDenied);
    // Since the listing: a file renamed, a FIFO put at a name, which is never waited on.
    const DosDirectoryEntry renamed = entryOf(held, "long file name.txt");
    std::filesystem::rename(folder.at("work/long file name.txt"), folder.at("work/renamed.txt"));
    EXPECT_EQ(disk->openRegularIn(held.folder, renamed).error, DosError::fileNotFound);
    std::filesystem::remove(folder.at("work/games.dir"));
    raken::tests::FifoDeadline fifo(folder.at("work/games.dir"));
    EXPECT_EQ(disk->openRegularIn(held.folder, entryOf(held, "games.dir")).error, DosError::notRegularFile);
    EXPECT_FALSE(fifo.letAReaderGo()) << "the opening waited for the FIFO's writer";

    // Whatever name an entry holds, nothing off the drive opens (a link
    // leading out is no entry of the listing), with the kernel's help or by
    // the walk where the kernel has no openat2.
    HostCalls withoutOpenat2 = realHostCalls();
    withoutOpenat2.openat2 = [](int, const char*, const open_how*, std::size_t) -> long {
        errno = ENOSYS;
        return -1;
    };
    for (const HostCalls& calls : {realHostCalls(), withoutOpenat2}) {
        const ScopedHostCalls inForce(calls);
        for (const std::string name : {"out.txt", "../../secret.txt", "/etc/passwd", "/proc/self/status"}) {
            DosDirectoryEntry made{};
            made.hostName = name;
            made.base = "MADE";
            EXPECT_EQ(disk->openRegularIn(held.folder, made).error, DosError::fileNotFound) << name;
        }
        const HandleResult walked = disk->openRegularIn(held.folder, entryOf(held, "link.txt"));
        ASSERT_EQ(walked.error, DosError::none);
        EXPECT_EQ(readAll(walked.handle), "elsewhere on the drive");
        disk->close(walked.handle);
    }
    DosDirectoryEntry up{};
    up.hostName = "../other/target.txt";
    up.base = "UP";
    const HandleResult onTheDrive = disk->openRegularIn(held.folder, up);
    EXPECT_EQ(onTheDrive.error, DosError::none) << "a path that stays on the drive opens";
    if (onTheDrive.error == DosError::none) disk->close(onTheDrive.handle);

    EXPECT_EQ(disk->closeFolder(held.folder), DosError::none);
    EXPECT_EQ(disk->openRegularIn(held.folder, entryOf(held, "sub")).error, DosError::accessDenied);
    EXPECT_EQ(disk->closeFolder(held.folder), DosError::accessDenied);
    // What cannot be listed cannot be held either, and for the same reason.
    for (const char* path : {"C:\\WORK\\GAMES.DIR", "C:\\NOFOLDER", "C:\\WORK\\NUL", "E:\\", "F:\\"}) {
        const HeldFolder refused = disk->openFolder(path);
        EXPECT_NE(refused.listing.error, DosError::none) << path;
        EXPECT_EQ(refused.listing.error, disk->list(path).error) << path;
        EXPECT_EQ(refused.folder, -1) << path;
    }
}

TEST_F(HostDisk, ReportsAFullDeviceAsDiskFull) {
    // /dev/full takes no byte: every write ends with ENOSPC.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this host has no /dev/full";
    drives.roots['D' - 'A'] = "/dev";
    disk = makeHostDrives(drives);
    HandleResult full = disk->open("D:\\FULL", Access::write);
    ASSERT_EQ(full.error, DosError::none);
    TransferResult written = disk->write(full.handle, bytesOf("bytes"));
    EXPECT_EQ(written.count, 0u);
    EXPECT_EQ(written.error, DosError::diskFull);
    disk->close(full.handle);
}

TEST_F(HostDisk, ReportsAWriteDoneOnlyInPartWithItsCountAndDiskFull) {
    // A file size limit lets the disk take the first bytes of a write only.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    HandleResult file = disk->create("C:\\WORK\\BIG.DAT");
    TransferResult written = disk->write(file.handle, bytesOf("0123456789abcdefghijklmnop"));
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(written.count, 16u);
    EXPECT_EQ(written.error, DosError::diskFull);
    disk->close(file.handle);
    EXPECT_EQ(folder.read("work/BIG.DAT"), "0123456789abcdef");
}

TEST_F(HostDisk, SeesNulAsAnEmptyCharacterDeviceThatTakesEverything) {
    HandleResult reading = disk->open("C:\\WORK\\NUL", Access::read);
    ASSERT_EQ(reading.error, DosError::none);
    EXPECT_TRUE(disk->isCharacterDevice(reading.handle));
    EXPECT_EQ(readAll(reading.handle), "");
    HandleResult created = disk->create("C:\\WORK\\NUL.TXT");
    ASSERT_EQ(created.error, DosError::none);
    disk->setRawMode(created.handle);
    EXPECT_EQ(disk->write(created.handle, bytesOf("gone")).count, 4u);
    EXPECT_EQ(disk->write(created.handle, {}).error, DosError::none);
    EXPECT_EQ(disk->seekToEnd(created.handle), DosError::none);
    EXPECT_EQ(disk->close(reading.handle), DosError::none);
    EXPECT_EQ(disk->close(created.handle), DosError::none);
    EXPECT_FALSE(folder.exists("work/NUL.TXT"));
    EXPECT_FALSE(folder.exists("work/NUL"));

    HandleResult file = disk->open("C:\\WORK\\GAMES.DIR", Access::read);
    EXPECT_FALSE(disk->isCharacterDevice(file.handle));
    disk->close(file.handle);
}

// A device node in a drive's folder is a character device too; the opening
// tells its kind from the look it takes anyway.
TEST_F(HostDisk, SeesADeviceNodeInAFolderAsACharacterDevice) {
    if (::mknod(folder.at("work/nullnode").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "no leave to make a device node here";
    }
    HandleResult node = disk->open("C:\\WORK\\NULLNODE", Access::read);
    ASSERT_EQ(node.error, DosError::none);
    EXPECT_TRUE(disk->isCharacterDevice(node.handle));
    EXPECT_TRUE(disk->isCharacterDevice(node.handle)) << "asked again";
    EXPECT_EQ(disk->close(node.handle), DosError::none);
}

// A device node written as a file (a login script the system operator made
// a null device) has no length to cut: the cut at the first write-out and the
// move to the end at closing are nothing to do, and the bytes go to the device.
TEST_F(HostDisk, WritesADeviceNodeWithNothingToCut) {
    if (::mknod(folder.at("work/nullnode").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "no leave to make a device node here";
    }
    HandleResult node = disk->open("C:\\WORK\\NULLNODE", Access::write);
    ASSERT_EQ(node.error, DosError::none);
    EXPECT_EQ(disk->write(node.handle, {}).error, DosError::none) << "the cut";
    const std::string record = "LOGIN LIB\\CHESS.ZIP\r\n";
    const TransferResult put =
        disk->write(node.handle, {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
    EXPECT_EQ(put.error, DosError::none);
    EXPECT_EQ(put.count, record.size());
    EXPECT_EQ(disk->seekToEnd(node.handle), DosError::none);
    EXPECT_EQ(disk->close(node.handle), DosError::none);
}

TEST_F(HostDisk, SeesConAsTheTerminalOrAsNotReadyWithoutOne) {
    int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    bool hasTerminal = terminal >= 0;
    if (hasTerminal) ::close(terminal);
    HandleResult con = disk->open("C:\\CON", Access::write);
    if (hasTerminal) {
        ASSERT_EQ(con.error, DosError::none);
        EXPECT_TRUE(disk->isCharacterDevice(con.handle));
        disk->close(con.handle);
    } else {
        EXPECT_EQ(con.error, DosError::driveNotReady);
    }
}

TEST_F(HostDisk, NumbersHandlesFromFiveLowestFreeFirst) {
    int first = disk->open("C:\\WORK\\GAMES.DIR", Access::read).handle;
    int second = disk->open("C:\\WORK\\GAMES.DIR", Access::read).handle;
    int third = disk->open("C:\\WORK\\GAMES.DIR", Access::read).handle;
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    EXPECT_EQ(third, 7);
    EXPECT_EQ(disk->close(second), DosError::none);
    EXPECT_EQ(disk->close(second), DosError::accessDenied);
    EXPECT_EQ(disk->open("C:\\WORK\\GAMES.DIR", Access::read).handle, 6);
    std::uint8_t byte = 0;
    EXPECT_EQ(disk->read(99, {&byte, 1}).error, DosError::accessDenied);
    EXPECT_EQ(disk->write(99, bytesOf("x")).error, DosError::accessDenied);
    EXPECT_EQ(disk->seekToEnd(99), DosError::accessDenied);
}

TEST_F(HostDisk, OpensItsDescriptorsCloseOnExec) {
    int handle = disk->open("C:\\WORK\\GAMES.DIR", Access::read).handle;
    ASSERT_GE(handle, 5);
    // The descriptor behind the handle is the newest one; it is close-on-exec.
    int probe = ::open("/dev/null", O_RDONLY);
    bool sawOne = false;
    for (int descriptor = 3; descriptor < probe; ++descriptor) {
        int flags = fcntl(descriptor, F_GETFD);
        if (flags < 0) continue;
        std::string target(256, '\0');
        std::string link = "/proc/self/fd/" + std::to_string(descriptor);
        ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length > 0 && target.substr(0, static_cast<std::size_t>(length)) == folder.at("work/games.dir")) {
            sawOne = true;
            EXPECT_NE(flags & FD_CLOEXEC, 0);
        }
    }
    ::close(probe);
    EXPECT_TRUE(sawOne);
}

TEST_F(HostDisk, GivesTheCurrentDirectoryOfEachDrive) {
    EXPECT_EQ(disk->currentDrive(), 'C');
    EXPECT_EQ(disk->currentDirectory('C'), "\\WORK");
    EXPECT_EQ(disk->currentDirectory('c'), "\\WORK");
    EXPECT_EQ(disk->currentDirectory('E'), "\\");
    EXPECT_EQ(disk->currentDirectory('D'), std::nullopt);
    EXPECT_EQ(disk->currentDirectory('@'), std::nullopt);
}

// A refusal as the text that stands for it in the lookup table.
std::string refusedWith(DosError error) { return "refused " + std::to_string(static_cast<int>(error)); }

// A drive C whose every file holds its own path below the root, so that what
// an open reads tells which host file it found.
class DiskLookup : public ::testing::Test {
protected:
    DiskLookup() {
        for (const char* file : {"games/chess.zip", "games/Long File Name.zip", "games/readme.TXT", "Games.dir",
                                 "plain", "Program Files/sub/x.txt"}) {
            folder.write(file, file);
        }
        drives.roots['C' - 'A'] = folder.path();
        drives.roots['E' - 'A'] = folder.at("not there");
        drives.roots['F' - 'A'] = folder.at("plain");
        disk = makeHostDrives(drives);
    }

    // What an open for reading of the path reads, or its refusal.
    std::string contentsOf(const std::string& dosPath) {
        HandleResult opened = disk->open(dosPath, Access::read);
        if (opened.error != DosError::none) return refusedWith(opened.error);
        std::string text;
        std::uint8_t buffer[64];
        for (TransferResult got; (got = disk->read(opened.handle, buffer)).count > 0;) {
            text.append(buffer, buffer + got.count);
        }
        disk->close(opened.handle);
        return text;
    }

    TempFolder folder;
    DriveMap drives;
    std::unique_ptr<Disk> disk;
};

struct LookupCase {
    std::string dosPath;
    std::string read;  // what an open for reading reads: a host file's path below drive C, or its refusal
};

class DiskLookupCases : public DiskLookup, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DiskLookupCases, OpensTheHostFileThePartsNameOrRefuses) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(contentsOf(c.dosPath), c.read);
}

INSTANTIATE_TEST_SUITE_P(Paths, DiskLookupCases,
                         ::testing::Values(LookupCase{"C:\\GAMES.DIR", "Games.dir"},
                                           LookupCase{"c:\\games.dir", "Games.dir"},
                                           LookupCase{"C:\\GAMES\\CHESS.ZIP", "games/chess.zip"},
                                           LookupCase{"C:/GAMES/CHESS.ZIP", "games/chess.zip"},
                                           LookupCase{"C:\\GAMES/chess.zip", "games/chess.zip"},
                                           LookupCase{"C:\\GAMES\\LONGFI~1.ZIP", "games/Long File Name.zip"},
                                           LookupCase{"C:\\GAMES\\README.TXT", "games/readme.TXT"},
                                           LookupCase{"C:\\PROGRA~1\\SUB\\X.TXT", "Program Files/sub/x.txt"},
                                           LookupCase{"C:\\GAMES", refusedWith(DosError::accessDenied)},
                                           LookupCase{"C:\\", refusedWith(DosError::accessDenied)},
                                           LookupCase{"C:\\GAMES\\NEW.ZIP", refusedWith(DosError::fileNotFound)},
                                           LookupCase{"C:\\GAMES\\LONGFI~2.ZIP", refusedWith(DosError::fileNotFound)},
                                           LookupCase{"C:\\MISSING\\A.TXT", refusedWith(DosError::pathNotFound)},
                                           LookupCase{"C:\\GAMES.DIR\\A.TXT", refusedWith(DosError::pathNotFound)},
                                           LookupCase{"C:\\PLAIN\\A.TXT", refusedWith(DosError::pathNotFound)},
                                           // Parts that would step out of the drive are never followed.
                                           LookupCase{"C:\\GAMES\\..\\..\\PLAIN", refusedWith(DosError::pathNotFound)},
                                           LookupCase{"C:\\.\\PLAIN", refusedWith(DosError::pathNotFound)},
                                           // Devices, in any folder that exists, with any extension.
                                           LookupCase{"C:\\NUL", ""}, LookupCase{"C:\\GAMES\\NUL.TXT", ""},
                                           LookupCase{"C:\\MISSING\\NUL", refusedWith(DosError::pathNotFound)},
                                           LookupCase{"C:\\PLAIN\\NUL", refusedWith(DosError::pathNotFound)},
                                           // Drives that do not exist or are not ready.
                                           LookupCase{"D:\\A.TXT", refusedWith(DosError::invalidDrive)},
                                           LookupCase{"E:\\A.TXT", refusedWith(DosError::driveNotReady)},
                                           LookupCase{"E:\\NUL", refusedWith(DosError::driveNotReady)},
                                           // A plain file is taken as a disc image, and it is none.
                                           LookupCase{"F:\\A.TXT", refusedWith(DosError::unknownMedium)},
                                           LookupCase{"F:\\NUL", refusedWith(DosError::unknownMedium)},
                                           LookupCase{"1:\\A.TXT", refusedWith(DosError::invalidDrive)},
                                           LookupCase{"C", refusedWith(DosError::invalidDrive)}),
                         [](const auto& info) { return raken::tests::caseName(info.param.dosPath, info.index); });

TEST_F(DiskLookup, FollowsTheMapWhenItGivesALetterARootLater) {
    EXPECT_EQ(contentsOf("G:\\CHESS.ZIP"), refusedWith(DosError::invalidDrive));
    drives.roots['G' - 'A'] = folder.at("games");
    EXPECT_EQ(contentsOf("G:\\CHESS.ZIP"), "games/chess.zip");
    drives.roots['G' - 'A'] = folder.at("Program Files");
    EXPECT_EQ(contentsOf("G:\\SUB\\X.TXT"), "Program Files/sub/x.txt");
    drives.roots['G' - 'A'].clear();
    EXPECT_EQ(contentsOf("G:\\SUB\\X.TXT"), refusedWith(DosError::invalidDrive));
}

TEST_F(DiskLookup, CreatesWhereTheDosNameLeadsAndOverTheFileItNames) {
    struct CreateCase {
        std::string dosPath;
        std::string hostFile;  // below drive C
    };
    const CreateCase cases[] = {
        {"C:\\GAMES\\NEW.ZIP", "games/NEW.ZIP"},           {"C:\\games\\new.zip", "games/NEW.ZIP"},
        {"C:\\GAMES\\LONGFI~2.ZIP", "games/LONGFI~2.ZIP"}, {"C:\\GAMES\\LONGFI~1.ZIP", "games/Long File Name.zip"},
        {"C:\\GAMES\\README.TXT", "games/readme.TXT"},     {"C:\\PROGRA~1\\SUB\\Y.TXT", "Program Files/sub/Y.TXT"},
    };
    for (const CreateCase& c : cases) {
        HandleResult created = disk->create(c.dosPath);
        ASSERT_EQ(created.error, DosError::none) << c.dosPath;
        EXPECT_EQ(disk->write(created.handle, bytesOf(c.dosPath)).count, c.dosPath.size());
        EXPECT_EQ(disk->close(created.handle), DosError::none);
        EXPECT_EQ(folder.read(c.hostFile), c.dosPath);
    }
    EXPECT_FALSE(folder.exists("games/readme.txt") && folder.exists("games/README.TXT"));
}

TEST_F(DiskLookup, GivesTheStatusOfWhatAPathNames) {
    struct StatusCase {
        std::string dosPath;
        FileStatus expected;
    };
    const StatusCase cases[] = {
        {"C:\\GAMES\\CHESS.ZIP", {.size = 15}},
        {"C:\\GAMES\\LONGFI~1.ZIP", {.size = 24}},
        {"C:\\GAMES", {.isDirectory = true}},
        {"C:\\", {.isDirectory = true}},
        {"C:\\GAMES\\NUL", {.isDevice = true}},
        {"C:\\CON", {.isDevice = true}},
        {"C:\\PROGRA~1\\SUB", {.isDirectory = true}},
        {"C:\\GAMES\\NEW.ZIP", {.error = DosError::fileNotFound}},
        {"C:\\NOFOLDER\\A", {.error = DosError::pathNotFound}},
        {"C:\\PLAIN\\A", {.error = DosError::pathNotFound}},
        {"D:\\", {.error = DosError::invalidDrive}},
        {"E:\\", {.error = DosError::driveNotReady}},
    };
    for (const StatusCase& c : cases) {
        FileStatus status = disk->status(c.dosPath);
        EXPECT_EQ(status.error, c.expected.error) << c.dosPath;
        EXPECT_EQ(status.isDirectory, c.expected.isDirectory) << c.dosPath;
        EXPECT_EQ(status.isDevice, c.expected.isDevice) << c.dosPath;
        EXPECT_EQ(status.size, c.expected.size) << c.dosPath;
    }
    struct utimbuf times {
        1000000000, 1000000000
    };
    ASSERT_EQ(utime(folder.at("plain").c_str(), &times), 0);
    EXPECT_EQ(disk->status("C:\\PLAIN").modified, 1000000000);
}

// Whoever waits to know is told before an opening or a read that may wait
// long: on a FIFO (or a device) in a folder, never on a regular local file.
TEST(HostDiskWaits, AFifosOpeningAndReadsAreToldFirstAPlainFilesAreNot) {
    TempFolder folder;
    folder.write("plain.cat", "plain");
    ASSERT_EQ(mkfifo(folder.at("pipe.cat").c_str(), 0600), 0);
    // Held for reading and writing, so that opening it never waits here.
    const int holder = ::open(folder.at("pipe.cat").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::write(holder, "fifo", 4), 4);
    DriveMap drives;
    drives.roots['C' - 'A'] = folder.path();
    std::unique_ptr<platform::HostDisk> disk = makeHostDrives(drives);
    int told = 0;
    disk->callBeforeWaiting([&told] { ++told; });
    std::uint8_t buffer[4];

    HandleResult plain = disk->open("C:\\PLAIN.CAT", Access::read);
    ASSERT_EQ(plain.error, DosError::none);
    EXPECT_EQ(disk->read(plain.handle, buffer).count, 4u);
    EXPECT_EQ(told, 0) << "a regular file on a local disk never waits";
    disk->close(plain.handle);

    HandleResult fifo = disk->open("C:\\PIPE.CAT", Access::read);
    ASSERT_EQ(fifo.error, DosError::none);
    EXPECT_EQ(told, 1) << "before the opening";
    EXPECT_EQ(disk->read(fifo.handle, buffer).count, 4u);
    EXPECT_EQ(told, 2) << "before the read";
    disk->close(fifo.handle);
    ::close(holder);
}

// A file written through a FIFO in a folder (a login script a reader takes
// as it comes) has no position: its cut at the first write-out and the move
// to its end at closing are nothing to do, and every byte reaches the reader.
TEST(HostDiskWaits, AFifoIsWrittenWithNothingToCutAndNoEndToMoveTo) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.at("games.log").c_str(), 0600), 0);
    // Held for reading, so that opening it for writing never waits here.
    const int reader = ::open(folder.at("games.log").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    DriveMap drives;
    drives.roots['C' - 'A'] = folder.path();
    std::unique_ptr<platform::HostDisk> disk = makeHostDrives(drives);

    HandleResult opened = disk->open("C:\\GAMES.LOG", Access::write);
    ASSERT_EQ(opened.error, DosError::none);
    EXPECT_EQ(disk->write(opened.handle, {}).error, DosError::none) << "the cut";
    const std::string record = "LOGIN LIB\\CHESS.ZIP\r\n";
    const TransferResult put =
        disk->write(opened.handle, {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
    EXPECT_EQ(put.error, DosError::none);
    EXPECT_EQ(put.count, record.size());
    EXPECT_EQ(disk->seekToEnd(opened.handle), DosError::none);
    EXPECT_EQ(disk->close(opened.handle), DosError::none);
    char arrived[64] = {};
    EXPECT_EQ(::read(reader, arrived, sizeof arrived), static_cast<ssize_t>(record.size()));
    EXPECT_EQ(std::string(arrived), record);
    ::close(reader);
}

// What the status tells beyond kind and size, all without opening the file:
// a FIFO found never waits, leave to write follows the modes (root may write
// everything), and two paths to one folder share its identity.
TEST_F(DiskLookup, TellsFifosLeaveToWriteAndWhichHostFileAPathReaches) {
    ASSERT_EQ(mkfifo(folder.at("games/pipe.cat").c_str(), 0600), 0);
    FileStatus fifo = disk->status("C:\\GAMES\\PIPE.CAT");
    EXPECT_EQ(fifo.error, DosError::none);
    EXPECT_EQ(fifo.special, SpecialFile::fifo);
    EXPECT_EQ(disk->status("C:\\GAMES\\CHESS.ZIP").special, SpecialFile::none);
    // The listing tells it too, so that a caller going through a folder need
    // not ask a status per entry.
    for (const DosDirectoryEntry& entry : disk->list("C:\\GAMES").entries) {
        EXPECT_EQ(entry.special, entry.base == "PIPE" ? SpecialFile::fifo : SpecialFile::none) << entry.hostName;
    }

    EXPECT_TRUE(disk->status("C:\\GAMES\\CHESS.ZIP").writable);
    EXPECT_TRUE(disk->status("C:\\GAMES").writable);
    EXPECT_TRUE(disk->status("C:\\GAMES\\NUL").writable);
    ASSERT_EQ(chmod(folder.at("games/chess.zip").c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.at("Program Files").c_str(), 0555), 0);
    const bool root = geteuid() == 0;
    EXPECT_EQ(disk->status("C:\\GAMES\\CHESS.ZIP").writable, root);
    EXPECT_EQ(disk->status("C:\\PROGRA~1").writable, root);
    // Modes are no write-protected disk.
    EXPECT_FALSE(disk->status("C:\\GAMES\\CHESS.ZIP").writeProtected);
    EXPECT_FALSE(disk->status("C:\\PROGRA~1").writeProtected);
    ASSERT_EQ(chmod(folder.at("Program Files").c_str(), 0755), 0);

    drives.roots['G' - 'A'] = folder.at("games");
    EXPECT_EQ(disk->status("G:\\").identity, disk->status("C:\\GAMES").identity);
    EXPECT_NE(disk->status("G:\\").identity, HostIdentity{});
    EXPECT_NE(disk->status("C:\\").identity, disk->status("C:\\GAMES").identity);
    EXPECT_FALSE(disk->status("C:\\GAMES\\NEW.ZIP").linkLeadsOut);
}

// A disk mounted read-only refuses every write whatever the modes say, and
// its status tells it of files and folders alike.
TEST_F(DiskLookup, TellsADiskMountedReadOnlyAsWriteProtected) {
    raken::tests::ReadOnlyMount readOnly(folder.path());
    if (!readOnly.mounted()) GTEST_SKIP() << "no read-only mount here: " << readOnly.whyNot();
    // The root opened anew, on the mount.
    disk = makeHostDrives(drives);
    for (const char* dosPath : {"C:\\GAMES\\CHESS.ZIP", "C:\\GAMES", "C:\\"}) {
        const FileStatus status = disk->status(dosPath);
        EXPECT_EQ(status.error, DosError::none) << dosPath;
        EXPECT_FALSE(status.writable) << dosPath;
        EXPECT_TRUE(status.writeProtected) << dosPath;
    }
    EXPECT_EQ(disk->create("C:\\GAMES\\NEW.ZIP").error, DosError::writeProtected);
}

TEST_F(DiskLookup, ListsAFolderUnderItsDosNamesInDirOrder) {
    folder.makeFolder("games/Sub Folder");
    DosDirectory games = disk->list("C:\\GAMES");
    ASSERT_EQ(games.error, DosError::none);
    std::vector<std::string> names;
    for (const DosDirectoryEntry& entry : games.entries) {
        names.push_back(entry.base + "." + entry.extension + (entry.isDirectory ? "/" : "") + " " +
                        std::to_string(entry.size));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CHESS.ZIP 15", "LONGFI~1.ZIP 24", "README.TXT 16", "SUBFOL~1./ 0"}));

    EXPECT_EQ(disk->list("C:\\").entries.size(), 4u);
    EXPECT_EQ(disk->list("c:/games/").entries.size(), 4u);
    const std::pair<std::string, DosError> refusals[] = {
        {"C:\\NOFOLDER", DosError::fileNotFound}, {"C:\\NOFOLDER\\SUB", DosError::pathNotFound},
        {"C:\\PLAIN", DosError::pathNotFound},    {"C:\\NUL", DosError::pathNotFound},
        {"D:\\", DosError::invalidDrive},         {"E:\\", DosError::driveNotReady},
    };
    for (const auto& [path, error] : refusals) EXPECT_EQ(disk->list(path).error, error) << path;
}

TEST_F(DiskLookup, RemovesTheNamedFilesOfOneFolderAndRefusesTheRest) {
    folder.makeFolder("games/Sub Folder");
    const std::vector<std::string> names{"CHESS.ZIP", "longfi~1.zip", "SUBFOL~1", "NUL", "NOSUCH.ZIP", "CHESS.ZIP"};
    std::vector<DosError> results = disk->remove("C:\\GAMES", names);
    EXPECT_EQ(results, (std::vector<DosError>{DosError::none, DosError::none, DosError::accessDenied,
                                              DosError::accessDenied, DosError::fileNotFound, DosError::fileNotFound}));
    EXPECT_EQ(hostNamesIn(folder, "games"), (std::vector<std::string>{"Sub Folder", "readme.TXT"}));

    const std::pair<std::string, DosError> refusals[] = {
        {"C:\\NOFOLDER", DosError::pathNotFound}, {"C:\\NOFOLDER\\SUB", DosError::pathNotFound},
        {"C:\\PLAIN", DosError::pathNotFound},    {"D:\\", DosError::invalidDrive},
        {"E:\\", DosError::driveNotReady},
    };
    const std::vector<std::string> plain{"PLAIN"};
    for (const auto& [path, error] : refusals) {
        EXPECT_EQ(disk->remove(path, plain), std::vector<DosError>{error}) << path;
    }
    EXPECT_TRUE(folder.exists("plain"));
}

TEST_F(DiskLookup, GivesTheVolumeOfEachDrive) {
    VolumeInfo c = disk->volume('C');
    EXPECT_EQ(c.error, DosError::none);
    EXPECT_EQ(c.label, std::nullopt);
    struct statvfs space {};
    ASSERT_EQ(statvfs(folder.path().c_str(), &space), 0);
    // The free space of the host's file system, give or take what others write meanwhile.
    double expected = static_cast<double>(space.f_bavail) * static_cast<double>(space.f_frsize);
    EXPECT_NEAR(static_cast<double>(c.freeBytes), expected, expected * 0.01 + 1e6);

    // The serial number stays with the root and differs between roots.
    DriveMap again = drives;
    again.roots['F' - 'A'] = folder.at("games");
    std::unique_ptr<Disk> other = makeHostDrives(again);
    EXPECT_EQ(other->volume('C').serialNumber, c.serialNumber);
    EXPECT_NE(other->volume('F').serialNumber, c.serialNumber);
    EXPECT_EQ(disk->volume('c').serialNumber, c.serialNumber);
    EXPECT_EQ(disk->volume('D').error, DosError::invalidDrive);
    EXPECT_EQ(disk->volume('E').error, DosError::driveNotReady);
}

}  // namespace
}  // namespace platform
