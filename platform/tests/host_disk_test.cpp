// The host disk on real temporary folders: opening and creating through the
// DOS names, the refusals the host can be made to give (missing file or
// folder, a directory of that name, a full device, a file that may grow no
// more), cutting by a zero-byte write, devices, handles and current folders.

#include "platform/host_services.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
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
        disk = makeHostDisk(drives);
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

    std::vector<std::string> hostNamesIn(const std::string& relative) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.at(relative))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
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
    EXPECT_EQ(hostNamesIn("work"), (std::vector<std::string>{"Taken.Dir", "games.dir", "long file name.txt", "sub"}));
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
    EXPECT_EQ(hostNamesIn("work/sub"), std::vector<std::string>{"NEW.LOG"});
    EXPECT_EQ(folder.read("work/sub/NEW.LOG"), "new\r\n");
}

TEST_F(HostDisk, CreatesOverTheExistingFileOfAnotherCaseOrAlias) {
    for (const char* path : {"C:\\WORK\\GAMES.DIR", "C:\\WORK\\LONGFI~1.TXT"}) {
        HandleResult file = disk->create(path);
        ASSERT_EQ(file.error, DosError::none) << path;
        disk->write(file.handle, bytesOf("x"));
        disk->close(file.handle);
    }
    EXPECT_EQ(hostNamesIn("work"), (std::vector<std::string>{"Taken.Dir", "games.dir", "long file name.txt", "sub"}));
    EXPECT_EQ(folder.read("work/games.dir"), "x");
    EXPECT_EQ(folder.read("work/long file name.txt"), "x");
}

TEST_F(HostDisk, ReportsAFullDeviceAsDiskFull) {
    // /dev/full takes no byte: every write ends with ENOSPC.
    drives.roots['D' - 'A'] = "/dev";
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this host has no /dev/full";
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

}  // namespace
}  // namespace platform
