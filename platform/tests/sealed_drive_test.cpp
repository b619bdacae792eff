// A folder drive sealed at its root, through the host disk and the process
// service on real temporary folders: links inside the drive work as their
// targets, links that lead out or loop are no part of it for every operation
// (listing, status, opening, creating, removal, a child program), and nothing
// outside is ever read, changed or removed, even with a link swapped to and
// fro while the disk works.

#include "platform/start/host_services.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/fifos_and_sockets.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

// Gives a view of the text's own bytes, without a copy or an ending zero, so the text must outlive
// the span. The callers here pass string literals, which do.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The temporary folder holds two neighbours: "e", the root of drive E, and "outside", which the
// drive must never reach. GoogleTest builds a new fixture for each test, so links and files that
// one test adds or removes do not show up in the next.
class SealedDrive : public ::testing::Test {
protected:
    SealedDrive() {
        top.write("outside/secret.txt", "outside");
        top.write("outside/other.txt", "outside");
        top.write("e/games/chess.zip", "chess");
        top.write("e/readme.txt", "readme");
        // Resolved first, so that the absolute targets below pass through no link above the
        // temporary folder. Whether "games2" counts as inside then depends on its target alone.
        const std::string real = std::filesystem::canonical(top.path()).string();
        // Each pair is the link's name and its target. A relative target is taken from the folder
        // that holds the link: "../readme.txt" in e/games is e/readme.txt, while "../outside" in e
        // is already above the drive's root. The letter case matters too: OUT.TXT and LOOP stand
        // at their DOS names, outl and outrel do not.
        const std::pair<std::string, std::string> links[] = {
            {"e/outl", real + "/outside"},          {"e/outrel", "../outside"},
            {"e/OUT.TXT", "../outside/secret.txt"}, {"e/LOOP", "LOOP"},
            {"e/games2", real + "/e/games"},        {"e/link.txt", "readme.txt"},
            {"e/games/up.txt", "../readme.txt"},
        };
        // The target comes first in this call, the reverse of the pair. It is stored as text and
        // need not exist, which lets LOOP name itself.
        for (const auto& [name, target] : links) std::filesystem::create_symlink(target, top.at(name));
        drives.roots['E' - 'A'] = top.at("e");
        disk = makeHostDrives(drives);
    }

    // The host names in a folder below the top, sorted.
    std::vector<std::string> hostNamesIn(const std::string& relative) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(top.at(relative))) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no fixed order, so two calls could not be compared
        // without sorting.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes a folder as "GAMES/" and a file with its size, as "CHESS.ZIP 5". The names are not
    // sorted here, so the expectations also fix the order in which the disk lists them.
    std::vector<std::string> namesIn(const std::string& dosFolder) {
        std::vector<std::string> names;
        DosDirectory listing = disk->list(dosFolder);
        EXPECT_EQ(listing.error, DosError::none) << dosFolder;
        for (const DosDirectoryEntry& entry : listing.entries) {
            names.push_back(entry.base + (entry.extension.empty() ? "" : "." + entry.extension) +
                            (entry.isDirectory ? "/" : " " + std::to_string(entry.size)));
        }
        return names;
    }

    // Reads once, up to 64 bytes, which is enough for the few bytes the tests put in a file. A
    // refused open comes back as text in the form that refused() makes, so one table can expect
    // either contents or an error.
    std::string contentsOf(const std::string& dosPath) {
        HandleResult opened = disk->open(dosPath, Access::read);
        if (opened.error != DosError::none) return "refused " + std::to_string(static_cast<int>(opened.error));
        std::uint8_t buffer[64];
        TransferResult got = disk->read(opened.handle, buffer);
        disk->close(opened.handle);
        return std::string(buffer, buffer + got.count);
    }

    static std::string refused(DosError error) { return "refused " + std::to_string(static_cast<int>(error)); }

    // Compares contents and names, so a file written over, removed or newly made outside would
    // each show.
    void expectOutsideUntouched() {
        EXPECT_EQ(top.read("outside/secret.txt"), "outside");
        EXPECT_EQ(top.read("outside/other.txt"), "outside");
        std::vector<std::string> outside;
        for (const auto& entry : std::filesystem::directory_iterator(top.at("outside"))) {
            outside.push_back(entry.path().filename().string());
        }
        std::sort(outside.begin(), outside.end());
        EXPECT_EQ(outside, (std::vector<std::string>{"other.txt", "secret.txt"}));
    }

    TempFolder top;
    DriveMap drives;
    // Declared last and so destroyed first, while the folder and the drive map still exist.
    std::unique_ptr<Disk> disk;
};

TEST_F(SealedDrive, ListsLinksInsideAsTheirTargetsAndLeavesTheOthersOut) {
    // LINK.TXT shows 6, the size of "readme" in its target, not 10, the length of the link's own
    // text "readme.txt".
    EXPECT_EQ(namesIn("E:\\"), (std::vector<std::string>{"GAMES/", "GAMES2/", "LINK.TXT 6", "README.TXT 6"}));
    EXPECT_EQ(namesIn("E:\\GAMES2"), (std::vector<std::string>{"CHESS.ZIP 5", "UP.TXT 6"}));
    EXPECT_EQ(disk->list("E:\\OUTL").error, DosError::fileNotFound);
    EXPECT_EQ(disk->list("E:\\OUTREL").error, DosError::fileNotFound);
    EXPECT_EQ(disk->list("E:\\LOOP").error, DosError::fileNotFound);
    // The error depends on where the link stands: as the last part of the path it is a file not
    // found, as a folder on the way it is a path not found.
    EXPECT_EQ(disk->list("E:\\OUTL\\SUB").error, DosError::pathNotFound);
}

TEST_F(SealedDrive, NamesThroughALinkOutsideOrALoopAreNotFound) {
    // GAMES2\UP.TXT passes two links: games2 leads to e/games, and up.txt goes from there back up
    // to e/readme.txt, still inside the root. OUTL\NUL shows that a device name does not excuse a
    // folder that is no part of the drive.
    const std::pair<std::string, std::string> cases[] = {
        {"E:\\LINK.TXT", "readme"},
        {"E:\\GAMES2\\CHESS.ZIP", "chess"},
        {"E:\\GAMES\\UP.TXT", "readme"},
        {"E:\\GAMES2\\UP.TXT", "readme"},
        {"E:\\OUT.TXT", refused(DosError::fileNotFound)},
        {"E:\\OUTL\\SECRET.TXT", refused(DosError::pathNotFound)},
        {"E:\\OUTREL\\SECRET.TXT", refused(DosError::pathNotFound)},
        {"E:\\LOOP", refused(DosError::fileNotFound)},
        {"E:\\LOOP\\X", refused(DosError::pathNotFound)},
        {"E:\\OUTL\\NUL", refused(DosError::pathNotFound)},
    };
    for (const auto& [dosPath, expected] : cases) EXPECT_EQ(contentsOf(dosPath), expected) << dosPath;
    EXPECT_EQ(disk->status("E:\\OUTL").error, DosError::fileNotFound);
    // Left out of the drive, a link at the name still stands where a new file would go.
    // (outl is in small letters: a new OUTL would go beside it.)
    for (const char* dosPath : {"E:\\OUT.TXT", "E:\\LOOP"}) EXPECT_TRUE(disk->status(dosPath).linkLeadsOut) << dosPath;
    // Nothing stands at NEW.TXT, so there is no link to report.
    for (const char* dosPath : {"E:\\OUTL", "E:\\NEW.TXT"}) EXPECT_FALSE(disk->status(dosPath).linkLeadsOut) << dosPath;
    EXPECT_EQ(disk->status("E:\\OUTL\\SECRET.TXT").error, DosError::pathNotFound);
    EXPECT_EQ(disk->status("E:\\LOOP").error, DosError::fileNotFound);
    EXPECT_TRUE(disk->status("E:\\GAMES2").isDirectory);
    EXPECT_EQ(disk->status("E:\\LINK.TXT").size, 6u);
}

TEST_F(SealedDrive, CreatesThroughLinksInsideOnlyAndNeverOverALinkToOutside) {
    for (const char* dosPath : {"E:\\OUT.TXT", "E:\\OUTL\\NEW.TXT", "E:\\LOOP"}) {
        EXPECT_NE(disk->create(dosPath).error, DosError::none) << dosPath;
        EXPECT_NE(disk->open(dosPath, Access::write).error, DosError::none) << dosPath;
    }
    // Reading this name gives fileNotFound, but creating it is refused with accessDenied, because
    // the link occupies the very name the new file would need.
    EXPECT_EQ(disk->create("E:\\OUT.TXT").error, DosError::accessDenied);
    expectOutsideUntouched();
    // A link of another letter case is no part of the drive either: the new
    // file goes beside it.
    std::filesystem::create_symlink("../outside/other.txt", top.at("e/other.txt"));
    // Had the link been followed, "beside" would have landed in outside/other.txt, which the check
    // below would find.
    HandleResult beside = disk->create("E:\\OTHER.TXT");
    ASSERT_EQ(beside.error, DosError::none);
    disk->write(beside.handle, bytesOf("beside"));
    disk->close(beside.handle);
    EXPECT_EQ(top.read("e/OTHER.TXT"), "beside");
    expectOutsideUntouched();
    // This looks at the entry itself, without following it: the refused create must not have
    // replaced the link with a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(top.at("e/OUT.TXT")));

    HandleResult created = disk->create("E:\\LINK.TXT");
    ASSERT_EQ(created.error, DosError::none);
    disk->write(created.handle, bytesOf("via link"));
    disk->close(created.handle);
    EXPECT_EQ(top.read("e/readme.txt"), "via link");
    // Here the link is the folder on the way and the last part is new, so the file appears in the
    // link's target, e/games.
    created = disk->create("E:\\GAMES2\\NEW.ZIP");
    ASSERT_EQ(created.error, DosError::none);
    disk->close(created.handle);
    EXPECT_TRUE(top.exists("e/games/NEW.ZIP"));
}

TEST_F(SealedDrive, CreatesNewNeverBesideOrOverAnEntryOfTheNameInAnyLetterCase) {
    // Both dangling links point to e/missing.txt, inside the drive. A create that followed one
    // would make that file, which is checked for after the loop.
    std::filesystem::create_symlink("missing.txt", top.at("e/DANGLE.TXT"));
    std::filesystem::create_symlink("missing.txt", top.at("e/dangle2.txt"));
    std::filesystem::create_symlink("../outside/other.txt", top.at("e/Other.Txt"));
    ASSERT_EQ(mkfifo(top.at("e/pipe.new").c_str(), 0666), 0);
    const raken::tests::BoundSocket socket(top.at("e/Sock.New"));
    // Taken once all the odd entries are in place, so any name added or lost by the refused calls
    // makes the later comparison fail.
    const std::vector<std::string> before = hostNamesIn("e");
    // Links inside, leading out, looping and dangling, a FIFO and a socket,
    // at the name itself or in another letter case (which DOS does not list):
    // all refused, none followed, nothing made beside them.
    for (const char* dosPath : {"E:\\LINK.TXT", "E:\\OUT.TXT", "E:\\LOOP", "E:\\DANGLE.TXT", "E:\\GAMES2",
                                "E:\\DANGLE2.TXT", "E:\\OTHER.TXT", "E:\\OUTL", "E:\\OUTREL", "E:\\PIPE.NEW",
                                "E:\\SOCK.NEW"}) {
        // Stricter than create, which makes OTHER.TXT beside a link of another letter case:
        // createNew counts entries that the drive does not list.
        EXPECT_EQ(disk->createNew(dosPath).error, DosError::fileExists) << dosPath;
    }
    EXPECT_EQ(hostNamesIn("e"), before);
    EXPECT_EQ(disk->createNew("E:\\OUTL\\NEW.TXT").error, DosError::pathNotFound);
    EXPECT_FALSE(top.exists("e/missing.txt"));
    EXPECT_EQ(top.read("e/readme.txt"), "readme");
    EXPECT_TRUE(std::filesystem::is_symlink(top.at("e/DANGLE.TXT")));
    expectOutsideUntouched();
    HandleResult created = disk->createNew("E:\\GAMES2\\NEW.ZIP");
    ASSERT_EQ(created.error, DosError::none);
    disk->close(created.handle);
    EXPECT_TRUE(top.exists("e/games/NEW.ZIP"));
}

TEST_F(SealedDrive, RemovesALinkItselfAndNothingOutside) {
    std::vector<std::string> names{"LINK.TXT", "OUT.TXT", "OUTL", "LOOP"};
    // The answers come in the order of the names, and one refusal does not stop the others:
    // LINK.TXT goes, the three links that lead out or loop stay unfound.
    EXPECT_EQ(disk->remove("E:\\", names), (std::vector<DosError>{DosError::none, DosError::fileNotFound,
                                                                  DosError::fileNotFound, DosError::fileNotFound}));
    // symlink_status does not follow the link, and for a missing entry it gives a status that is
    // no link.
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(top.at("e/link.txt"))));
    EXPECT_EQ(top.read("e/readme.txt"), "readme");
    std::vector<std::string> secret{"SECRET.TXT"};
    EXPECT_EQ(disk->remove("E:\\OUTL", secret), std::vector<DosError>{DosError::pathNotFound});
    EXPECT_EQ(disk->remove("E:\\OUTREL", secret), std::vector<DosError>{DosError::pathNotFound});
    std::vector<std::string> up{"UP.TXT"};
    // The folder link GAMES2 is followed to reach UP.TXT, but UP.TXT itself is not: the link goes
    // and readme.txt stays.
    EXPECT_EQ(disk->remove("E:\\GAMES2", up), std::vector<DosError>{DosError::none});
    EXPECT_EQ(top.read("e/readme.txt"), "readme");
    expectOutsideUntouched();
}

TEST_F(SealedDrive, AChildProgramBehindALinkToOutsideIsNotFound) {
    // The copy gives inchild.exe a target inside the drive. Both links lead to the same program,
    // so only the place of the target can explain the different answers.
    std::filesystem::copy_file(RECORD_CHILD_PATH, top.at("e/games/child.exe"));
    std::filesystem::create_symlink(RECORD_CHILD_PATH, top.at("e/outchild.exe"));
    std::filesystem::create_symlink("games/child.exe", top.at("e/inchild.exe"));
    testing::QuietSignals signals;
    std::unique_ptr<Processes> processes = makeHostProcesses(drives, signals);
    // The child writes its record to this path when it runs, so the file's existence proves that
    // it started.
    EnvironmentBlock block{{"RECORD_TO=" + top.at("record")}};
    EXPECT_EQ(processes->run("E:\\OUTCHILD.EXE", "", block).error, DosError::fileNotFound);
    // Must come before the second run, which makes the same file.
    EXPECT_FALSE(top.exists("record"));
    EXPECT_EQ(processes->run("E:\\INCHILD.EXE", "", block).error, DosError::none);
    EXPECT_TRUE(top.exists("record"));
}

TEST_F(SealedDrive, ALinkSwappedWhileTheDiskWorksNeverLetsItOut) {
    // The same name holds "inside" here and "outside" in the other folder, so the text read tells
    // which folder was reached.
    top.write("e/inner/SECRET.TXT", "inside");
    const std::string outsideFolder = std::filesystem::canonical(top.at("outside")).string();
    std::filesystem::create_symlink("inner", top.at("e/SWING"));
    std::atomic<bool> done = false;
    // Each new link is made under a spare name and renamed over SWING in one step, so SWING never
    // goes missing. Even rounds point it outside, odd ones to inner. The rename also frees the
    // spare name for its next use.
    std::thread swapper([&] {
        for (int i = 0; !done; ++i) {
            std::string next = top.at(i % 2 == 0 ? "e/next" : "e/next2");
            std::filesystem::create_symlink(i % 2 == 0 ? outsideFolder : std::string("inner"), next);
            std::rename(next.c_str(), top.at("e/SWING").c_str());
        }
    });
    const std::vector<std::string> other{"OTHER.TXT"};
    // Only EXPECT checks are used while the thread runs: an ASSERT would leave the test early and
    // destroy a thread not yet joined, which ends the whole program.
    for (int i = 0; i < 500; ++i) {
        std::string got = contentsOf("E:\\SWING\\SECRET.TXT");
        // Either answer is right, since the link may point either way at that moment. Only the
        // outside text is wrong.
        EXPECT_TRUE(got == "inside" || got.starts_with("refused")) << got;
        for (const DosDirectoryEntry& entry : disk->list("E:\\SWING").entries) EXPECT_NE(entry.base, "OTHER");
        // The result depends on timing and is ignored. A removal that got out would show in the
        // last check, as OTHER.TXT exists only outside.
        disk->remove("E:\\SWING", other);
        HandleResult created = disk->create("E:\\SWING\\SECRET.TXT");
        if (created.error == DosError::none) {
            disk->write(created.handle, bytesOf("inside"));
            disk->close(created.handle);
        }
    }
    // Set before the join, or the swapper would never end. The outside folder is checked only
    // after both threads have stopped working.
    done = true;
    swapper.join();
    expectOutsideUntouched();
}

}  // namespace
}  // namespace platform
