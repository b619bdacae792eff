// Starting children on the real host: the recording child is found through the
// drive map and writes down what it was started with, so the test sees argv,
// the environment in order and the signal dispositions exactly.

#include "platform/start/host_services.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

struct Recorded {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<std::string> dispositions;
    std::vector<std::string> descriptors;  // "descriptor:device:inode", beyond the standard three
};

// Reads "argv N", N texts, "environment M", M texts, then the dispositions;
// each text is its length, a colon and its bytes.
Recorded readRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Recorded recorded;
    auto readText = [&]() {
        std::size_t length = 0;
        char colon = 0;
        in >> length;
        in.get(colon);
        std::string text(length, '\0');
        in.read(text.data(), static_cast<std::streamsize>(length));
        in.get();  // the line feed
        return text;
    };
    auto readTexts = [&](std::vector<std::string>& into) {
        std::string word;
        std::size_t count = 0;
        in >> word >> count;
        in.get();
        for (std::size_t i = 0; i < count; ++i) into.push_back(readText());
    };
    readTexts(recorded.arguments);
    readTexts(recorded.environment);
    for (int i = 0; i < 5 && in; ++i) recorded.dispositions.push_back(readText());
    readTexts(recorded.descriptors);
    return recorded;
}

class HostProcesses : public ::testing::Test {
protected:
    HostProcesses() {
        folder.makeFolder("bin");
        // Copies, not links: a drive holds no link that leads out of it.
        std::filesystem::copy_file(RECORD_CHILD_PATH, folder.at("bin/child.exe"));
        std::filesystem::copy_file(RECORD_CHILD_PATH, folder.at("bin/Record Child"));
        drives.roots['C' - 'A'] = folder.path();
        processes = makeHostProcesses(drives, signals);
    }

    EnvironmentBlock blockWith(std::vector<std::string> more) {
        EnvironmentBlock block{{"RECORD_TO=" + folder.at("record"), "COMSPEC=C:\\BIN\\CHILD.EXE"}};
        block.entries.insert(block.entries.end(), more.begin(), more.end());
        return block;
    }

    TempFolder folder;
    DriveMap drives;
    testing::QuietSignals signals;
    std::unique_ptr<Processes> processes;
};

TEST_F(HostProcesses, StartsTheChildWithItsHostNameTheTailAndTheBlock) {
    EnvironmentBlock block = blockWith({"PATH=/nowhere", "EMPTY=", "RAKEN_DRIVE_E=/media/cdrom", "A=1=2"});
    ChildResult result = processes->run("C:\\BIN\\CHILD.EXE", "/C DIR E:\\GAMES >GAMES.DIR", block);
    ASSERT_EQ(result.error, DosError::none);
    EXPECT_EQ(result.exitCode, 0);
    Recorded recorded = readRecord(folder.at("record"));
    EXPECT_EQ(recorded.arguments, (std::vector<std::string>{"child.exe", "/C DIR E:\\GAMES >GAMES.DIR"}));
    // The block, in order, and after it the entry that hands drive C.
    ASSERT_EQ(recorded.environment.size(), block.entries.size() + 1);
    EXPECT_EQ(std::vector<std::string>(recorded.environment.begin(), recorded.environment.end() - 1), block.entries);
    EXPECT_EQ(recorded.environment.back().rfind("RAKEN_OPENED_C=", 0), 0u) << recorded.environment.back();
}

// The drives the run opened reach the child as inherited descriptors, each
// named in its environment (one for the folder drive C, one for the image
// drive E, at its track's start); an entry of that name in the block is
// dropped, and no other descriptor of the run, an open file of its disk
// included, stays open across the start.
TEST_F(HostProcesses, HandsTheChildTheDrivesTheRunOpenedAndNoOtherDescriptor) {
    raken::tests::HandmadeDisc disc;
    disc.directories.push_back({20, 20, {}});
    folder.write("disc.iso", raken::tests::handmadeIsoBytes(disc));
    DriveMap map = drives;
    map.roots['E' - 'A'] = folder.at("disc.iso");
    std::unique_ptr<HostDisk> disk = makeHostDrives(map);
    std::unique_ptr<Processes> withDisk = makeHostProcesses(*disk, signals);
    HandleResult open = disk->open("C:\\BIN\\CHILD.EXE", Access::read);
    ASSERT_EQ(open.error, DosError::none);

    ChildResult result = withDisk->run("C:\\BIN\\CHILD.EXE", "", blockWith({"RAKEN_OPENED_E=3:1:2"}));
    ASSERT_EQ(result.error, DosError::none);
    Recorded recorded = readRecord(folder.at("record"));
    std::vector<std::string> handed;
    for (const std::string& entry : recorded.environment) {
        if (entry.rfind("RAKEN_OPENED_", 0) == 0) handed.push_back(entry);
    }
    auto identity = [](const std::string& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    };
    ASSERT_EQ(handed.size(), 2u);
    std::vector<std::string> expected;
    for (const std::string& entry : handed) {
        std::string value = entry.substr(std::string("RAKEN_OPENED_C=").size());
        expected.push_back(value.substr(0, value.find(':', value.find(':', value.find(':') + 1) + 1)));
    }
    EXPECT_EQ(handed[0].rfind("RAKEN_OPENED_C=", 0), 0u);
    EXPECT_EQ(expected[0].substr(expected[0].find(':') + 1), identity(folder.path()));
    EXPECT_EQ(handed[1].rfind("RAKEN_OPENED_E=", 0), 0u);
    EXPECT_EQ(handed[1].substr(handed[1].size() - 2), ":0") << "the track starts at byte 0";
    EXPECT_EQ(expected[1].substr(expected[1].find(':') + 1), identity(folder.at("disc.iso")));
    // What the test process itself was started with and passes on to any
    // child (a test runner's descriptors) is not the run's.
    std::vector<std::string> ours;
    for (const std::string& descriptor : recorded.descriptors) {
        int number = std::stoi(descriptor.substr(0, descriptor.find(':')));
        int flags = ::fcntl(number, F_GETFD);
        bool testRunners = flags >= 0 && (flags & FD_CLOEXEC) == 0;
        if (!testRunners || std::find(expected.begin(), expected.end(), descriptor) != expected.end()) {
            ours.push_back(descriptor);
        }
    }
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(disk->close(open.handle), DosError::none);
}

TEST_F(HostProcesses, PassesTheTailAsOneArgumentWhateverItHolds) {
    // Nothing in the tail is read by a shell: blanks, quotes, semicolons and
    // dollars arrive as typed, and an empty tail is an empty argument.
    for (std::string tail : {"/C DEL *.DIR; rm -rf / && echo $HOME \"quoted\" 'single' `cmd`", "", "  two  blanks  "}) {
        ChildResult result = processes->run("C:\\BIN\\CHILD.EXE", tail, blockWith({}));
        ASSERT_EQ(result.error, DosError::none);
        EXPECT_EQ(readRecord(folder.at("record")).arguments, (std::vector<std::string>{"child.exe", tail}));
    }
}

TEST_F(HostProcesses, FindsTheProgramThroughAnAliasWithoutRegardToCase) {
    ChildResult result = processes->run("c:\\bin\\RECORD~1", "/C DIR", blockWith({}));
    ASSERT_EQ(result.error, DosError::none);
    EXPECT_EQ(readRecord(folder.at("record")).arguments, (std::vector<std::string>{"Record Child", "/C DIR"}));
}

TEST_F(HostProcesses, GivesTheChildsExitCode) {
    for (int code : {0, 1, 7, 255}) {
        ChildResult result =
            processes->run("C:\\BIN\\CHILD.EXE", "", blockWith({"RECORD_EXIT=" + std::to_string(code)}));
        EXPECT_EQ(result.error, DosError::none);
        EXPECT_EQ(result.exitCode, code);
    }
}

TEST_F(HostProcesses, IgnoresInterruptAndQuitWhileTheChildRunsAndStartsItWithDefaults) {
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    ASSERT_EQ(before.sa_handler, SIG_DFL);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Ignored here as the host signals ignore them: the child starts with
    // the defaults all the same.
    struct sigaction previousPipe {};
    sigaction(SIGPIPE, &ignore, &previousPipe);
    struct sigaction previousFileSize {};
    sigaction(SIGXFSZ, &ignore, &previousFileSize);
    // The child sends both signals to this process; with their default
    // dispositions in force they would end the test.
    ChildResult result = processes->run("C:\\BIN\\CHILD.EXE", "", blockWith({"RECORD_SIGNAL_PARENT=1"}));
    sigaction(SIGPIPE, &previousPipe, nullptr);
    sigaction(SIGXFSZ, &previousFileSize, nullptr);
    ASSERT_EQ(result.error, DosError::none);
    Recorded recorded = readRecord(folder.at("record"));
    EXPECT_EQ(recorded.dispositions, (std::vector<std::string>{"SIGINT default", "SIGQUIT default", "SIGPIPE default",
                                                               "SIGXFSZ default", "SIGTSTP default"}));
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    sigaction(SIGQUIT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

std::string patternOf(char first, std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(first + i % 26);
    return bytes;
}

TEST_F(HostProcesses, CapturesBothStreamsWholeWhateverTheirSizesAndTheExitCode) {
    // Far more than a pipe holds on both streams at once: a reader that took
    // one stream to its end before the other would wait for ever.
    struct SizeCase {
        std::size_t output, errors;
        int exitCode;
    };
    for (const SizeCase& c :
         {SizeCase{0, 0, 0}, SizeCase{1500, 0, 1}, SizeCase{0, 300000, 0}, SizeCase{700000, 500000, 3}}) {
        CapturedChild captured = processes->runCapturing(
            "C:\\BIN\\CHILD.EXE", "/C DIR E:\\GAMES",
            blockWith({"RECORD_OUTPUT_BYTES=" + std::to_string(c.output),
                       "RECORD_ERROR_BYTES=" + std::to_string(c.errors), "RECORD_EXIT=" + std::to_string(c.exitCode)}));
        ASSERT_EQ(captured.result.error, DosError::none);
        EXPECT_EQ(captured.result.exitCode, c.exitCode);
        EXPECT_TRUE(captured.output == patternOf('a', c.output)) << c.output << " bytes on standard output";
        EXPECT_TRUE(captured.errors == patternOf('A', c.errors)) << c.errors << " bytes on standard error";
        EXPECT_EQ(readRecord(folder.at("record")).arguments,
                  (std::vector<std::string>{"child.exe", "/C DIR E:\\GAMES"}));
    }
}

TEST_F(HostProcesses, CapturingRefusesAMissingProgramAsTheOrdinaryStartDoes) {
    for (const char* program : {"C:\\BIN\\MISSING.EXE", "C:\\BIN\\NUL", "D:\\CHILD.EXE"}) {
        CapturedChild captured = processes->runCapturing(program, "/C DIR", blockWith({}));
        EXPECT_EQ(captured.result.error, processes->run(program, "/C DIR", blockWith({})).error) << program;
        EXPECT_NE(captured.result.error, DosError::none) << program;
        EXPECT_EQ(captured.output, "");
    }
}

TEST_F(HostProcesses, AnEndingSignalOfTheParentsIsPassedOnToTheChild) {
    signals.signal = SIGTERM;  // noted as the child starts
    ChildResult result = processes->run("C:\\BIN\\CHILD.EXE", "", blockWith({"RECORD_PAUSE=1"}));
    EXPECT_EQ(result.error, DosError::none);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM) << "the child that waits for ever is ended";
    CapturedChild captured = processes->runCapturing("C:\\BIN\\CHILD.EXE", "", blockWith({"RECORD_PAUSE=1"}));
    EXPECT_EQ(captured.result.error, DosError::none);
    EXPECT_EQ(captured.result.exitCode, 128 + SIGTERM) << "also while its output is read";
}

// A script is an executable host file like any other: its interpreter, a
// host program that lies on no drive, runs it from the file the drive
// opened, with the tail as its one argument and the block as its
// environment. A script whose interpreter is missing is refused as a missing
// program is, never as a lack of memory.
TEST_F(HostProcesses, RunsAScriptThroughItsInterpreterAndRefusesOneWhoseInterpreterIsMissing) {
    folder.write("bin/lister.sh", "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$MARK\" >\"$RECORD_TO\"\nexit 5\n");
    folder.write("bin/lost.sh", "#!/nonexistent/interpreter\nexit 0\n");
    for (const char* script : {"bin/lister.sh", "bin/lost.sh"}) chmod(folder.at(script).c_str(), 0755);
    for (bool capturing : {false, true}) {
        const char* tail = "/C DIR E:\\GAMES >GAMES.DIR";
        const EnvironmentBlock block = blockWith({"MARK=from the block"});
        ChildResult result = capturing ? processes->runCapturing("C:\\BIN\\LISTER.SH", tail, block).result
                                       : processes->run("C:\\BIN\\LISTER.SH", tail, block);
        ASSERT_EQ(result.error, DosError::none) << capturing;
        EXPECT_EQ(result.exitCode, 5);
        EXPECT_EQ(folder.read("record"), std::string("1|") + tail + "|from the block");
        std::remove(folder.at("record").c_str());

        ChildResult lost = capturing ? processes->runCapturing("C:\\BIN\\LOST.SH", tail, block).result
                                     : processes->run("C:\\BIN\\LOST.SH", tail, block);
        EXPECT_EQ(lost.error, DosError::fileNotFound) << capturing;
        EXPECT_FALSE(folder.exists("record"));
    }
}

struct RefusalCase {
    std::string program;
    DosError error;
};

TEST_F(HostProcesses, RefusesAMissingOrNonExecutableProgram) {
    folder.write("bin/data.txt", "not a program");
    chmod(folder.at("bin/data.txt").c_str(), 0644);
    folder.write("bin/garbage.exe", "\x01\x02\x03 neither an image nor a script");
    chmod(folder.at("bin/garbage.exe").c_str(), 0755);
    folder.makeFolder("bin/folder.exe");
    const RefusalCase cases[] = {
        {"C:\\BIN\\MISSING.EXE", DosError::fileNotFound},  {"C:\\NOBIN\\CHILD.EXE", DosError::pathNotFound},
        {"D:\\CHILD.EXE", DosError::invalidDrive},         {"C:\\BIN\\DATA.TXT", DosError::notExecutable},
        {"C:\\BIN\\GARBAGE.EXE", DosError::notExecutable}, {"C:\\BIN\\FOLDER.EXE", DosError::notExecutable},
        {"C:\\BIN\\NUL", DosError::notExecutable},
    };
    for (const RefusalCase& c : cases) {
        ChildResult result = processes->run(c.program, "/C DIR", blockWith({}));
        EXPECT_EQ(result.error, c.error) << c.program;
        EXPECT_NE(result.error, DosError::lackOfMemory) << c.program;
    }
    EXPECT_FALSE(folder.exists("record"));
}

}  // namespace
}  // namespace platform
