// The kept DOS views of a folder drive, through the host disk on real
// temporary folders: after every change to a folder (by this disk, by the
// host in this process, by another process), a disk that has kept its views
// finds each DOS name where a disk that reads every folder afresh finds it,
// aliases included; a folder whose link changes where it leads is never
// taken from a kept view; and the rule that tells when a folder's times can
// be trusted, over the granularities file systems stamp them in.

#include "platform/disk/folder_views.h"
#include "platform/start/host_services.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

class KeptViews : public ::testing::Test {
protected:
    KeptViews() {
        for (const char* name :
             {"long name c.txt", "long name d.txt", "short.txt", "Mixed.Txt", "sub/long name x.txt", "sub/plain.dat"}) {
            top.write(std::string("e/") + name, name);
        }
        drives.roots['E' - 'A'] = top.at("e");
        kept = makeHostDrives(drives);
    }

    // What a disk makes of a DOS path: the host file it opens (each file
    // holds its own host name), or the refusal.
    static std::string opens(Disk& disk, const std::string& dosPath) {
        HandleResult opened = disk.open(dosPath, Access::read);
        if (opened.error != DosError::none) return "refused " + std::to_string(static_cast<int>(opened.error));
        std::uint8_t buffer[64];
        TransferResult got = disk.read(opened.handle, buffer);
        disk.close(opened.handle);
        return std::string(buffer, buffer + got.count);
    }

    // Every DOS name a fresh disk lists in both folders, and every one seen
    // before, each looked up by the kept disk and by a disk made anew for it.
    void expectKeptAsFresh(const std::string& after) {
        for (const char* folder : {"E:\\", "E:\\SUB"}) {
            for (const DosDirectoryEntry& entry : makeHostDrives(drives)->list(folder).entries) {
                seen.insert(std::string(folder) + (std::string(folder).back() == '\\' ? "" : "\\") +
                            (entry.extension.empty() ? entry.base : entry.base + "." + entry.extension));
            }
        }
        for (const std::string& dosPath : seen) {
            EXPECT_EQ(opens(*kept, dosPath), opens(*makeHostDrives(drives), dosPath)) << dosPath << " after " << after;
            EXPECT_EQ(kept->status(dosPath).isDirectory, makeHostDrives(drives)->status(dosPath).isDirectory)
                << dosPath << " after " << after;
        }
    }

    // Waits until the folders' times can be trusted, so that the next lookup
    // keeps its views and the change after it must be told by the stamp.
    void settle() {
        for (const char* folder : {"e", "e/sub"}) {
            for (;;) {
                struct stat status {};
                ASSERT_EQ(stat(top.at(folder).c_str(), &status), 0);
                if (stampSettled(stampOf(status), coarseClock())) break;
                timespec pause{0, 200'000};
                nanosleep(&pause, nullptr);
            }
        }
    }

    // Runs a change in a child process of its own.
    static void inAnotherProcess(const std::function<void()>& change) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            change();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    void rename(const std::string& from, const std::string& to) const {
        std::filesystem::rename(top.at("e/" + from), top.at("e/" + to));
    }

    TempFolder top;
    DriveMap drives;
    std::unique_ptr<Disk> kept;
    std::set<std::string> seen;
};

TEST_F(KeptViews, EveryChangeToAFolderIsSeenAsAFreshReadSeesIt) {
    const std::string e = top.at("e/");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a host file that takes the first alias", [&] { top.write("e/long name b.txt", "long name b.txt"); }},
        {"a create by the disk",
         [&] {
             HandleResult created = kept->create("E:\\NEW.TXT");
             ASSERT_EQ(created.error, DosError::none);
             kept->write(created.handle,
                         std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("NEW.TXT"), 7));
             kept->close(created.handle);
         }},
        {"a rename of the same length", [&] { rename("long name d.txt", "long name a.txt"); }},
        {"a removal by the disk",
         [&] {
             std::string alias = "LONGNA~1.TXT";
             EXPECT_EQ(kept->remove("E:\\", std::span(&alias, 1))[0], DosError::none);
         }},
        {"a removal by another process", [&] { inAnotherProcess([&] { unlink((e + "long name b.txt").c_str()); }); }},
        {"a create by another process",
         [&] { inAnotherProcess([&] { std::filesystem::copy_file(e + "short.txt", e + "long name 0.txt"); }); }},
        {"a rename by another process",
         [&] { inAnotherProcess([&] { rename("long name 0.txt", "long name e.txt"); }); }},
        {"a file that becomes a folder",
         [&] {
             std::filesystem::remove(top.at("e/short.txt"));
             top.makeFolder("e/short.txt");
         }},
        {"a change in the folder below", [&] { rename("sub/long name x.txt", "sub/long name 1.txt"); }},
        {"a folder renamed over the one below",
         [&] {
             top.write("e/other/long name y.txt", "long name y.txt");
             std::filesystem::remove_all(top.at("e/sub"));
             rename("other", "sub");
         }},
    };
    expectKeptAsFresh("the start");
    // Each change once after the views were kept on settled folders, then
    // again without waiting: the view read in the tick of the last change.
    for (bool settled : {true, false}) {
        for (const auto& [what, change] : changes) {
            if (settled) settle();
            expectKeptAsFresh(std::string("a lookup before ") + what);
            change();
            expectKeptAsFresh(what);
        }
        if (settled) {
            // The same changes again, on a fresh set of files.
            std::filesystem::remove_all(top.at("e"));
            for (const char* name : {"long name c.txt", "long name d.txt", "short.txt", "sub/long name x.txt"}) {
                top.write(std::string("e/") + name, name);
            }
            kept = makeHostDrives(drives);
            seen.clear();
        }
    }
}

TEST_F(KeptViews, AFolderWithALinkFollowsWhereTheLinkLeadsNow) {
    // The link's alias comes first; when the link leads out of the drive it is
    // no entry, and the file after it takes its alias. Neither change touches
    // the folder that holds the link.
    top.write("outside/t", "outside");
    top.write("e/sub/x/t", "long name link");
    std::filesystem::create_symlink("sub/x/t", top.at("e/long name b.txt"));
    settle();
    EXPECT_EQ(opens(*kept, "E:\\LONGNA~1.TXT"), "long name link");
    EXPECT_EQ(opens(*kept, "E:\\LONGNA~2.TXT"), "long name c.txt");
    std::filesystem::remove_all(top.at("e/sub/x"));
    std::filesystem::create_symlink(std::filesystem::canonical(top.at("outside")), top.at("e/sub/x"));
    EXPECT_EQ(opens(*kept, "E:\\LONGNA~1.TXT"), "long name c.txt");
    EXPECT_EQ(opens(*kept, "E:\\LONGNA~2.TXT"), "long name d.txt");
    EXPECT_NE(opens(*kept, "E:\\LONGNA~3.TXT"), "outside");
    // Back beneath the root, and a folder now.
    std::filesystem::remove(top.at("e/sub/x"));
    top.makeFolder("e/sub/x/t");
    EXPECT_TRUE(kept->status("E:\\LONGNA~1.TXT").isDirectory);
    EXPECT_EQ(opens(*kept, "E:\\LONGNA~3.TXT"), "long name d.txt");
}

TEST(FolderStampRule, TrustsTimesOnlyAWholeStepOfTheirGranularityBeforeTheClock) {
    struct Case {
        timespec modified;
        timespec now;
        bool settled;
    };
    const Case cases[] = {
        {{100, 123'456'789}, {100, 123'456'790}, true},   // nanoseconds: the next tick will do
        {{100, 123'456'789}, {100, 123'456'789}, false},  // the very tick of the stamp
        {{100, 123'456'000}, {100, 123'456'999}, false},  // microseconds: a whole one must pass
        {{100, 123'457'000}, {100, 123'458'000}, true},
        {{100, 0}, {101, 500'000'000}, false},  // whole seconds, maybe pairs of them
        {{100, 0}, {102, 0}, true},
        {{100, 500'000'000}, {100, 500'000'000}, false},  // a step of 0.1 s at the most
        {{100, 500'000'000}, {100, 600'000'000}, true},
        {{200, 1}, {100, 0}, false},  // a time ahead of the clock
    };
    for (const Case& c : cases) {
        FolderStamp stamp;
        stamp.modified = c.modified;
        stamp.changed = {c.modified.tv_sec - 1, 1};
        EXPECT_EQ(stampSettled(stamp, c.now), c.settled) << c.modified.tv_sec << "." << c.modified.tv_nsec;
        std::swap(stamp.modified, stamp.changed);
        EXPECT_EQ(stampSettled(stamp, c.now), c.settled) << "as the change time";
    }
}

}  // namespace
}  // namespace platform
