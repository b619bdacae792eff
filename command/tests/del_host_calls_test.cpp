// DEL run in this process on the real host disk, its host calls counted
// through the host-call table: it matches the folder's names without a look
// at any entry (no fstatat of a file it passes over, nor of one it removes),
// and in a folder whose view is kept it reads the folder no more often than
// one reading of its names takes.

#include "command/interpreter.h"
#include "platform/disk/host_folders.h"
#include "platform/start/host_services.h"
#include "platform/testing/host_faults.h"
#include "platform/testing/settled_folder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace command::tests {
namespace {

using platform::testing::HostCall;
using platform::testing::HostFaults;

class TextStream : public platform::StandardStream {
public:
    platform::DosError write(std::span<const std::uint8_t> bytes) override {
        text.append(bytes.begin(), bytes.end());
        return platform::DosError::none;
    }
    std::string text;
};

// The host calls of one command line, and what it wrote to standard error.
struct CountedRun {
    int status = -1;
    std::string errors;
    int fstatat = 0;
    int unlinkat = 0;
    int getdents = 0;
};

class DelHostCalls : public ::testing::Test {
protected:
    raken::tests::TempFolder top;
    std::set<std::string> files;

    void SetUp() override {
        for (int i = 1; i <= 300; ++i) files.insert("KEEP" + std::to_string(1000 + i) + ".TXT");
        for (const char* name : {"GONE.ZIP", "OLD1.ZIP", "old2.zip", "a long name.zip"}) files.insert(name);
        for (const std::string& name : files) top.write("c/" + name, "x");
        top.makeFolder("c/ARCHIVE.ZIP");
    }

    CountedRun run(const std::string& commandLine) {
        platform::DriveMap map;
        map.roots['C' - 'A'] = top.at("c");
        auto disk = platform::makeHostDrives(map);
        TextStream output;
        TextStream errors;
        Session session{.disk = *disk,
                        .standardOutput = output,
                        .output = OutputSink{.stream = &output},
                        .errors = OutputSink{.stream = &errors}};
        HostFaults counted({});
        CountedRun done;
        done.status = runCommandLine(session, commandLine);
        flushOutput(session.errors);
        done.errors = errors.text;
        done.fstatat = counted.calls(HostCall::fstatat);
        done.unlinkat = counted.calls(HostCall::unlinkat);
        done.getdents = counted.calls(HostCall::getdents64);
        return done;
    }

    // The calls of one reading of the folder's names alone, without DEL.
    CountedRun namesRead() {
        HostFaults counted({});
        EXPECT_EQ(platform::readDosNames(top.at("c")).error, platform::DosError::none);
        CountedRun done;
        done.fstatat = counted.calls(HostCall::fstatat);
        done.getdents = counted.calls(HostCall::getdents64);
        return done;
    }

    std::set<std::string> remaining() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(top.at("c"))) {
            if (!entry.is_directory()) names.insert(entry.path().filename().string());
        }
        return names;
    }
};

struct CountedCase {
    std::string commandLine;
    int status;
    std::string errors;
    std::set<std::string> removed;
};

TEST_F(DelHostCalls, MatchesTheNamesWithoutALookAtAnyEntry) {
    if (namesRead().fstatat != 0) GTEST_SKIP() << "the host tells no entry's kind in its folder records here";
    std::set<std::string> kept;
    for (const std::string& name : files) {
        if (name.starts_with("KEEP")) kept.insert(name);
    }
    const std::vector<CountedCase> cases{
        {"DEL ALONGN~1.ZIP", 0, "", {"a long name.zip"}},
        {"DEL GONE.ZIP", 0, "", {"GONE.ZIP"}},
        {"DEL *.ZIP", 0, "", {"OLD1.ZIP", "old2.zip"}},
        {"DEL ARCHIVE.ZIP", 1, "Access denied\n", {}},
        {"DEL NOSUCH.TXT", 1, "File not found\n", {}},
        {"DEL KEEP1*.TXT", 0, "", kept},
        {"DEL *.*", 1, "File not found\n", {}},
    };
    std::set<std::string> left = files;
    for (const CountedCase& c : cases) {
        for (const std::string& name : c.removed) left.erase(name);
        CountedRun done = run(c.commandLine);
        EXPECT_EQ(done.status, c.status) << c.commandLine;
        EXPECT_EQ(done.errors, c.errors) << c.commandLine;
        EXPECT_EQ(done.fstatat, 0) << c.commandLine;
        EXPECT_EQ(done.unlinkat, static_cast<int>(c.removed.size())) << c.commandLine;
        EXPECT_EQ(remaining(), left) << c.commandLine;
    }
}

TEST_F(DelHostCalls, ReadsAKeptFolderOnceForItsMatchAndItsRemoval) {
    platform::testing::waitUntilSettled(top.at("c"));
    const int oneReading = namesRead().getdents;
    CountedRun done = run("DEL GONE.ZIP");
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_EQ(done.getdents, oneReading);
    EXPECT_EQ(done.unlinkat, 1);
    EXPECT_FALSE(remaining().contains("GONE.ZIP"));
}

}  // namespace
}  // namespace command::tests
